// ControlSelection: the player's choice of on-screen driving controls, stored under
// "TControls" (0: touch-screen buttons with the pedal, 1: the steering wheel; 1 when never
// chosen). Switched on, it applies the stored scheme to the vehicle controller's mobile input
// mode and shows that scheme's button; its button's handler, SelectControl, swaps the scheme.
// Every frame it keeps the on-screen set's gas control to the scheme: `peddle` for scheme 0,
// `steeringWheel` otherwise, and shows only that one of the two. The driving controls are
// optional: a choice made where there are none (a menu) is still stored.
//
// A stored value that is neither 0 nor 1 (or not a number) changes no input mode; it is
// said once, the button of the mode in force is shown, and a press stores scheme 0.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/vehicle/drive_buttons.h"

namespace game {

class ControlSelection : public engine::Behaviour {
  public:
    static constexpr const char* kControlsKey = "TControls";
    static constexpr int kDefaultControls = 1;

    std::vector<engine::Ref<engine::GameObject>> buttons;  // one per scheme, by number
    engine::Ref<engine::DriveButtons> driveMobileButtons;
    engine::Ref<engine::DriveControl> steeringWheel;
    engine::Ref<engine::DriveControl> peddle;

    // The stored scheme as last read or written: what "TControls" holds, kDefaultControls
    // when absent, nothing when it holds something other than a whole number.
    std::optional<int> Controls() const { return _controls; }

    void OnEnable() override;
    void Update() override;

    void SelectControl();

    static void Reflect(engine::Reflector<ControlSelection>& r);
    static void Validate(const ControlSelection& selection, engine::FieldProblems& problems);
    static void ValidateLinks(const ControlSelection& selection, engine::FieldProblems& problems);

  private:
    std::optional<int> ReadControls() const;
    void ApplyControls(std::optional<int> scheme);
    void ShowButton(std::optional<int> scheme);

    std::optional<int> _controls = kDefaultControls;
};

}  // namespace game
