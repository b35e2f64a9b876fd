// The player's driving input for one frame: throttle, brake, steering and handbrake, from
// the keyboard (arrows or WASD, space for the handbrake) and the on-screen controls
// (DriveButtons) in the chosen mobile input mode. Only the active player vehicle reads it.
// The gear lever shifts the active vehicle itself (engine/ui/driving_controls.h); the two
// enums here are shared with the on-screen widgets.
#pragma once

#include <cstdint>
#include <utility>

#include "engine/core/input.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/vehicle/drivetrain.h"

namespace engine {

class DriveButtons;

// How the on-screen controls steer: left / right buttons, or a wheel turned by touch.
// The gas and brake pedals are the same in both.
enum class MobileInputMode : uint8_t { TouchScreenButtons, SteeringWheel };

template <>
struct EnumNames<MobileInputMode> {
    static constexpr std::pair<MobileInputMode, const char*> values[] = {
        {MobileInputMode::TouchScreenButtons, "TouchScreenButtons"},
        {MobileInputMode::SteeringWheel, "SteeringWheel"}};
};

// The gear lever's positions.
enum class GearSelection : int8_t { Reverse = -1, Neutral = 0, Drive = 1 };

template <>
struct EnumNames<GearSelection> {
    static constexpr std::pair<GearSelection, const char*> values[] = {
        {GearSelection::Reverse, "Reverse"},
        {GearSelection::Neutral, "Neutral"},
        {GearSelection::Drive, "Drive"}};
};

class DrivingInput {
  public:
    MobileInputMode Mode() const { return _mode; }
    // Also shows the new mode's steering controls on the registered on-screen set.
    void SetMode(MobileInputMode mode);

    void SetButtons(DriveButtons* buttons);
    DriveButtons* Buttons() const;

    // Reads the controls once per frame.
    void Update(const Input& keys, float dt);
    const DriveInput& Current() const { return _current; }

  private:
    Ref<DriveButtons> _buttons;
    MobileInputMode _mode = MobileInputMode::TouchScreenButtons;
    DriveInput _current;
};

}  // namespace engine
