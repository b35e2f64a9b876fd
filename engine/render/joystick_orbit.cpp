// Joystick deflection into the follow offset's swing and height, easing back when let go.
#include "engine/render/joystick_orbit.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

CQ_REGISTER_COMPONENT(JoystickOrbit)

void JoystickOrbit::Validate(const JoystickOrbit& orbit, FieldProblems& problems) {
    auto notNegative = [&](const char* field, float value) {
        if (!(value >= 0))
            problems.Add(field, Format("{0} must be 0 or more", value));
    };
    notNegative("yawSpeed", orbit.yawSpeed);
    notNegative("heightSpeed", orbit.heightSpeed);
    notNegative("maxRise", orbit.maxRise);
    notNegative("maxDrop", orbit.maxDrop);
    if (!(orbit.maxYaw >= 0 && orbit.maxYaw <= 180))
        problems.Add("maxYaw", Format("{0} must be from 0 to 180 degrees", orbit.maxYaw));
    if (!(orbit.returnTime > 0))
        problems.Add("returnTime", Format("{0} must be above zero", orbit.returnTime));
}

void JoystickOrbit::Awake() {
    if (!virtualCamera)
        virtualCamera = gameObject->GetComponent<VirtualCamera>();
    if (!virtualCamera) {
        Debug::LogError(
            Format("JoystickOrbit on '{0}' has no virtual camera to turn; add one "
                   "to it or set its 'virtualCamera'",
                   gameObject->Path()));
    }
    if (!joystick) {
        Debug::LogError(Format("JoystickOrbit on '{0}' has no joystick; set its 'joystick'",
                               gameObject->Path()));
    }
}

void JoystickOrbit::Start() {
    if (virtualCamera)
        _baseOffset = virtualCamera->followOffset;
}

void JoystickOrbit::Update() {
    VirtualCamera* camera = virtualCamera.Get();
    if (camera == nullptr)
        return;
    const float dt = GetEngine().time.deltaTime;
    const VirtualJoystick* stick = joystick.Get();
    if (stick != nullptr && stick->IsHeld()) {
        _yaw = std::clamp(_yaw + stick->Horizontal() * yawSpeed * dt, -maxYaw, maxYaw);
        _rise = std::clamp(_rise + stick->Vertical() * heightSpeed * dt, -maxDrop, maxRise);
    } else {
        // Exponential ease: about 99% of the way back after returnTime.
        const float keep = std::exp(-4.6f * dt / std::max(returnTime, 1e-3f));
        _yaw *= keep;
        _rise *= keep;
    }
    const float radians = glm::radians(_yaw);
    const float c = std::cos(radians), s = std::sin(radians);
    // Clockwise seen from above for a positive yaw (Y up, Z forward, X right): the camera
    // goes round to the left, the view turns right.
    camera->followOffset = {_baseOffset.x * c + _baseOffset.z * s, _baseOffset.y + _rise,
                            -_baseOffset.x * s + _baseOffset.z * c};
}

}  // namespace engine
