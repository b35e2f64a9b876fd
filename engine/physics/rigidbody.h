// Rigidbody: makes its object a body of the physics world. Colliders on the object and on
// children without a body of their own join it as one compound. A dynamic body moves by
// forces and writes its pose to the transform after every step; a kinematic body follows
// its transform (and pushes what it meets).
//
// The settings are plain fields (scene data sets them); a change takes effect at the next
// physics step, or at once when a method of the body is called. Velocities and forces
// act on the simulated body directly.
#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/physics/physics_types.h"

namespace engine {

class PhysicsModule;

// Axes a body may not move along or turn about (world axes).
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) ==
           static_cast<uint32_t>(flag);
}

template <>
struct EnumNames<RigidbodyConstraints> {
    static constexpr std::pair<RigidbodyConstraints, const char*> values[] = {
        {RigidbodyConstraints::None, "None"},
        {RigidbodyConstraints::FreezePositionX, "FreezePositionX"},
        {RigidbodyConstraints::FreezePositionY, "FreezePositionY"},
        {RigidbodyConstraints::FreezePositionZ, "FreezePositionZ"},
        {RigidbodyConstraints::FreezeRotationX, "FreezeRotationX"},
        {RigidbodyConstraints::FreezeRotationY, "FreezeRotationY"},
        {RigidbodyConstraints::FreezeRotationZ, "FreezeRotationZ"},
        {RigidbodyConstraints::FreezePosition, "FreezePosition"},
        {RigidbodyConstraints::FreezeRotation, "FreezeRotation"},
        {RigidbodyConstraints::FreezeAll, "FreezeAll"},
    };
};

class Rigidbody : public Component {
  public:
    float mass = 1.0f;          // kg; above zero unless the body is kinematic
    float drag = 0.0f;          // linear drag per second
    float angularDrag = 0.05f;  // angular drag per second
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    bool automaticCenterOfMass = true;
    glm::vec3 centerOfMass{0.0f};  // in the body's own space, used when not automatic

    glm::vec3 Velocity() const;
    void SetVelocity(glm::vec3 velocity);
    glm::vec3 AngularVelocity() const;  // radians per second
    void SetAngularVelocity(glm::vec3 velocity);
    glm::vec3 GetPointVelocity(glm::vec3 worldPoint) const;
    glm::vec3 WorldCenterOfMass() const;

    void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(glm::vec3 force, glm::vec3 worldPoint,
                            ForceMode mode = ForceMode::Force);
    void AddTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    // Kinematic bodies: where to be by the end of the next step.
    void MovePosition(glm::vec3 position);
    void MoveRotation(glm::quat rotation);

    // The world's handle of this body (null while the object is inactive).
    BodyId Body() const { return _body; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Reflector<Rigidbody>& r) {
        r.Field("mass", &Rigidbody::mass)
            .Field("drag", &Rigidbody::drag)
            .Field("angularDrag", &Rigidbody::angularDrag)
            .Field("useGravity", &Rigidbody::useGravity)
            .Field("isKinematic", &Rigidbody::isKinematic)
            .Field("constraints", &Rigidbody::constraints)
            .Field("automaticCenterOfMass", &Rigidbody::automaticCenterOfMass)
            .Field("centerOfMass", &Rigidbody::centerOfMass)
            .Check(&Rigidbody::Validate);
    }
    // Scene data checks: a mass that cannot move a body, negative drag.
    static void Validate(const Rigidbody& body, FieldProblems& problems);

  private:
    friend class PhysicsModule;
    // Hands changed fields to the world; reports a bad mass once per bad value.
    void ApplyChanges();
    BodyType WantedType() const { return isKinematic ? BodyType::Kinematic : BodyType::Dynamic; }

    PhysicsModule* _module = nullptr;
    BodyId _body;
    // What the world has, to notice field changes.
    float _appliedMass = 1.0f, _appliedDrag = 0.0f, _appliedAngularDrag = 0.05f;
    bool _appliedGravity = true, _appliedKinematic = false, _appliedAutoCenter = true;
    RigidbodyConstraints _appliedConstraints = RigidbodyConstraints::None;
    glm::vec3 _appliedCenter{0.0f};
    float _reportedMass = 1.0f;
    // The pose last written to (or read from) the transform, to notice outside moves.
    glm::vec3 _syncedPosition{0.0f};
    glm::quat _syncedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    int _depth = 0;  // in the hierarchy, so parents write their poses before children
};

}  // namespace engine
