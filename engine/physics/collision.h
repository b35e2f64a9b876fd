// What game code receives about contacts and ray hits. The pointers stay valid for the
// rest of the frame (components are only freed at its end); keep Refs, not these pointers,
// across frames.
#pragma once

#include <glm/vec3.hpp>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};   // away from the other collider, towards this one
    float separation = 0.0f;  // negative while the two overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// One touching pair seen from one side: everything names the other side.
struct Collision {
    Collider* collider = nullptr;      // the other collider
    Rigidbody* rigidbody = nullptr;    // the other collider's body; null for a static collider
    GameObject* gameObject = nullptr;  // the other body's object, or the collider's without one
    Transform* transform = nullptr;    // that object's transform
    glm::vec3 relativeVelocity{0.0f};  // the other's velocity minus this one's, before the hit
    const ContactPoint* contacts = nullptr;  // valid during the callback only
    int contactCount = 0;

    const ContactPoint& GetContact(int index) const { return contacts[index]; }
};

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;  // the collider's transform
};

}  // namespace engine
