// Joystick3D: the lever in the crane's cockpit. While a touch that began with the lever on is
// held, it leans after the on-screen joystick's direction; let go, it springs back upright.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/virtual_joystick.h"

namespace game {

class Joystick3D : public engine::Behaviour {
  public:
    static constexpr float kReturnSeconds = 0.5f;

    engine::Ref<engine::VirtualJoystick> joystick;
    float rotationSpeed = 50;     // follow rate, per second
    float maxRotationAngle = 45;  // degrees at full deflection
    bool press = false;
    float currentXRotation = 0;
    float currentZRotation = 0;

    void Update() override;
    void OnDisable() override;

    // Back upright over half a second; the tilt values stay for the next touch.
    void MoveToOrigin();
    glm::vec2 GetDirection() const;

    static void Reflect(engine::Reflector<Joystick3D>& r);
    static void Validate(const Joystick3D& lever, engine::FieldProblems& problems);
};

}  // namespace game
