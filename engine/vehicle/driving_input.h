// The player's driving input for one frame: throttle, brake, steering and handbrake, from
// the keyboard (arrows or WASD, space for the handbrake) and the on-screen controls in
// the chosen mobile mode. Only the active player vehicle reads it.
#pragma once

#include "engine/core/input.h"
#include "engine/core/object.h"
#include "engine/vehicle/drivetrain.h"

namespace engine {

class DriveButtons;

// Touch-screen buttons (gas, brake, left, right) or a steering wheel turned by touch.
enum class MobileInputMode { TouchButtons, SteeringWheel };

class DrivingInput {
  public:
    MobileInputMode mode = MobileInputMode::TouchButtons;

    void SetButtons(DriveButtons* buttons);
    DriveButtons* Buttons() const;

    // Reads the controls once per frame.
    void Update(const Input& keys, float dt);
    const DriveInput& Current() const { return _current; }

  private:
    Ref<DriveButtons> _buttons;
    DriveInput _current;
};

}  // namespace engine
