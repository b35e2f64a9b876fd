// JoystickOrbit: looks around a virtual camera's target with an on-screen joystick. Left
// and right swing the camera's follow offset around the target so the view turns that way
// (at most maxYaw degrees either way), up and down raise or lower it (within maxRise above and
// maxDrop below where it started); let go, and it eases back to where it started.
//
// Scene data: {"type": "JoystickOrbit", "joystick": "joystick", "virtualCamera":
// "truck_camera"} (the camera defaults to the one on this object).
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/render/virtual_camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/virtual_joystick.h"

namespace engine {

class JoystickOrbit final : public Behaviour {
  public:
    Ref<VirtualJoystick> joystick;
    Ref<VirtualCamera> virtualCamera;
    float yawSpeed = 90;     // degrees per second at full deflection
    float maxYaw = 150;      // degrees either way
    float heightSpeed = 5;   // metres per second at full deflection
    float maxRise = 8;       // metres
    float maxDrop = 6;       // metres
    float returnTime = 0.5;  // seconds to ease back most of the way once let go

    float Yaw() const { return _yaw; }
    float Rise() const { return _rise; }

    void Awake() override;
    void Start() override;
    void Update() override;

    static void Validate(const JoystickOrbit& orbit, FieldProblems& problems);
    static void Reflect(Reflector<JoystickOrbit>& r) {
        r.Field("joystick", &JoystickOrbit::joystick)
            .Field("virtualCamera", &JoystickOrbit::virtualCamera)
            .Field("yawSpeed", &JoystickOrbit::yawSpeed)
            .Field("maxYaw", &JoystickOrbit::maxYaw)
            .Field("heightSpeed", &JoystickOrbit::heightSpeed)
            .Field("maxRise", &JoystickOrbit::maxRise)
            .Field("maxDrop", &JoystickOrbit::maxDrop)
            .Field("returnTime", &JoystickOrbit::returnTime)
            .Check(&JoystickOrbit::Validate);
    }

  private:
    glm::vec3 _baseOffset{0};
    float _yaw = 0;
    float _rise = 0;
};

}  // namespace engine
