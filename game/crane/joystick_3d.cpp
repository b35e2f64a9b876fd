// The cockpit lever: follows the on-screen joystick while held, springs back when let go.
#include "game/crane/joystick_3d.h"

#include <algorithm>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/type_of.h"
#include "engine/tween/tween.h"
#include "game/modes/on_boarding_controller.h"

namespace game {

// Update handles press, hold and release in that order within one frame. A button-down sets press;
// while it is set and the button held, the two tilt values close in on targets taken from the
// stick and are written to the transform; a release clears press and starts the return tween.
// OnDisable clears press as well, so a touch held while the lever is switched off does not tilt it
// again until a new one begins.
CQ_REGISTER_COMPONENT(Joystick3D)

namespace {

const std::string kFirstLeverHint = "FirstControllerCraneArm";
const std::string kSecondLeverHint = "SecondControllerCraneArm";

}  // namespace

void Joystick3D::Update() {
    const engine::Engine& run = GetEngine();
    const engine::Input& input = run.input;
    if (input.GetMouseButtonDown(0)) {
        if (OnBoardingController* onBoarding = OnBoardingController::instance.Get()) {
            onBoarding->DisableOnboarding(kFirstLeverHint);
            onBoarding->DisableOnboarding(kSecondLeverHint);
        }
        press = true;
    }
    if (input.GetMouseButton(0) && press) {
        const glm::vec2 d = GetDirection();
        // The share of the remaining gap closed this frame. At rate 50 a frame of 0.016 s gives
        // 0.8, so a lever at 0 with target 45 moves to 36. From 0.02 s upwards the share is held
        // at 1, without which a long frame would overshoot the target.
        const float t = std::clamp(rotationSpeed * run.time.deltaTime, 0.0f, 1.0f);
        currentXRotation += (d.y * maxRotationAngle - currentXRotation) * t;
        // The sign is turned round: a stick fully to the right (x = 1) aims at -45 degrees about
        // Z.
        currentZRotation += (-d.x * maxRotationAngle - currentZRotation) * t;
        transform->SetLocalEulerAngles(glm::vec3(currentXRotation, 0, currentZRotation));
    }
    if (input.GetMouseButtonUp(0)) {
        press = false;
        MoveToOrigin();
    }
}

void Joystick3D::OnDisable() {
    press = false;
}

void Joystick3D::MoveToOrigin() {
    // OutBack swings a little past upright before it settles.
    engine::Tween::LocalRotate(transform, glm::vec3(0), kReturnSeconds)
        .SetEase(engine::Ease::OutBack);
}

glm::vec2 Joystick3D::GetDirection() const {
    const engine::VirtualJoystick* stick = joystick.Get();
    // Without a linked joystick the direction is zero, so a held lever is drawn towards upright.
    return stick != nullptr ? stick->Direction() : glm::vec2(0);
}

void Joystick3D::Reflect(engine::Reflector<Joystick3D>& r) {
    r.Field("joystick", &Joystick3D::joystick)
        .Field("rotationSpeed", &Joystick3D::rotationSpeed)
        .Field("maxRotationAngle", &Joystick3D::maxRotationAngle)
        .Field("press", &Joystick3D::press)
        .Field("currentXRotation", &Joystick3D::currentXRotation)
        .Field("currentZRotation", &Joystick3D::currentZRotation)
        .Method("MoveToOrigin", &Joystick3D::MoveToOrigin)
        .Check(&Joystick3D::Validate);
}

void Joystick3D::Validate(const Joystick3D& lever, engine::FieldProblems& problems) {
    // Written as a negated comparison so that NaN is refused along with negative rates.
    if (!(lever.rotationSpeed >= 0))
        problems.Add("rotationSpeed", "follow rate " + engine::ToText(lever.rotationSpeed) +
                                          " per second must not be negative");
}

}  // namespace game
