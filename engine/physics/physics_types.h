// Plain types of the physics world: handles, shape and body descriptions, ray hits and
// contact events. Units are metres, kilograms and seconds; Y is up.
#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace engine {

// Handles name a slot and the generation it was taken at; index 0 is the null handle,
// and a handle of something destroyed is simply ignored by the world.
struct BodyId {
    uint32_t index = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return index != 0; }
    bool operator==(const BodyId&) const = default;
};

struct ShapeId {
    uint32_t index = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return index != 0; }
    bool operator==(const ShapeId&) const = default;
};

struct JointId {
    uint32_t index = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return index != 0; }
    bool operator==(const JointId&) const = default;
};

enum class BodyType : uint8_t { Static, Kinematic, Dynamic };

// How AddForce / AddTorque values are read: a force or an acceleration acts over the next
// step; an impulse or a velocity change acts at once.
enum class ForceMode : uint8_t { Force, Acceleration, Impulse, VelocityChange };

enum class ShapeKind : uint8_t { Box, Sphere, Capsule, ConvexHull, TriangleMesh };

// Which layers a ray sees: every layer but 2 ("ignore raycast") unless a mask asks for it.
constexpr int kIgnoreRaycastLayer = 2;
constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
constexpr uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);

enum class TriggerQuery : uint8_t { Ignore, Collide };

// Axis locks of a body: bit 0 = X, bit 1 = Y, bit 2 = Z.
struct AxisLocks {
    uint8_t position = 0;
    uint8_t rotation = 0;
    bool operator==(const AxisLocks&) const = default;
};

// One collider. Sizes are final world sizes (the caller bakes in any scale); the local pose
// is relative to the body's origin.
struct ShapeDesc {
    ShapeKind kind = ShapeKind::Box;
    glm::vec3 size{1.0f};           // box: full extents
    float radius = 0.5f;            // sphere, capsule
    float height = 2.0f;            // capsule: full height including both caps
    int direction = 1;              // capsule axis: 0 = X, 1 = Y, 2 = Z
    std::vector<glm::vec3> points;  // convex hull points, or triangle mesh vertices
    std::vector<uint32_t> indices;  // triangle mesh: three per triangle
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool isTrigger = false;
    bool enabled = true;
    int layer = 0;
    void* userData = nullptr;
};

struct BodyDesc {
    BodyType type = BodyType::Dynamic;
    float mass = 1.0f;          // kg; used by dynamic bodies
    float drag = 0.0f;          // linear drag per second
    float angularDrag = 0.05f;  // angular drag per second
    bool useGravity = true;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    int layer = 0;
    void* userData = nullptr;
};

struct WorldRaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    BodyId body;
    ShapeId shape;
    void* shapeUserData = nullptr;
    void* bodyUserData = nullptr;
};

struct WorldContact {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};   // points from the event's shape B towards shape A
    float separation = 0.0f;  // negative while penetrating
};

enum class ContactPhase : uint8_t { Enter, Stay, Exit };

// One touching pair of shapes, gathered after a step. For solid pairs the contact points
// are those of the step; exit events carry none.
struct ContactEvent {
    ContactPhase phase = ContactPhase::Enter;
    bool trigger = false;
    ShapeId shapeA, shapeB;
    BodyId bodyA, bodyB;
    glm::vec3 relativeVelocity{0.0f};  // velocity of A's body minus B's, before the step
    uint32_t firstContact = 0;
    uint32_t contactCount = 0;
};

}  // namespace engine
