// Settings and simulated state of one wheel of a ray-cast vehicle.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>

#include "engine/physics/physics_types.h"

namespace engine {

class FieldProblems;

struct WheelSettings {
    float radius = 0.5f;  // m
    float suspensionRestLength =
        0.3f;                        // m from the mounting point down to the wheel centre, unloaded
    float suspensionTravel = 0.25f;  // m the wheel can rise above its unloaded position
    float suspensionStiffness = 35000;  // N per m of compression
    float suspensionDamping = 4500;     // N per m/s of suspension speed
    float frictionSlip =
        1.2f;  // grip: the tyre force the wheel holds before it slides, per N of load
    float rollInfluence =
        0.1f;  // 0 = side forces act at the centre of mass (no body roll), 1 = at the tyre
    bool steer = false;      // turned by the steering
    bool motor = false;      // driven by the engine
    bool brake = true;       // slowed by the foot brake
    bool handbrake = false;  // held by the handbrake

    // Returns false with a one-line reason when the wheel cannot be simulated.
    bool Validate(std::string* error) const;
    // Every reason, each under its field's name (the WheelCollider's fields share them).
    void Check(FieldProblems& problems) const;
};

struct WheelState {
    glm::vec3 position{0.0f};                    // wheel centre, world space
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // the chassis, then steering, then spin
    bool grounded = false;
    glm::vec3 contactPoint{0.0f};
    glm::vec3 contactNormal{0.0f, 1.0f, 0.0f};
    BodyId groundBody;
    ShapeId groundShape;
    float suspensionLength = 0.0f;  // m, mounting point to wheel centre
    float suspensionForce = 0.0f;   // N
    float steerAngle = 0.0f;        // degrees
    float spinAngle = 0.0f;         // degrees, 0 to 360
    float rpm = 0.0f;
    float grip = 1.0f;       // 1 while gripping, lower while sliding
    bool simulated = false;  // false until the first step has placed the wheel
};

}  // namespace engine
