// The driving control scheme: stored choice, input mode, scheme button and gas control.
#include "game/crane/control_selection.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/type_of.h"
#include "engine/prefs/player_prefs.h"
#include "engine/vehicle/vehicle_manager.h"
#include "game/presentation/sound_manager.h"
#include "kit/analytics/analytics_manager.h"

namespace game {
namespace {

using Game::Scripts::Analytics::AnalyticsManager;

// Holds the scheme number in _controls and derives the input mode, the visible scheme button and
// the gas control from it. OnEnable loads it from the preferences and SelectControl flips and
// stores it; both then apply the mode before picking the button, because ShowButton may fall back
// on the mode in force. Update never touches the store and corrects only what differs from the
// held scheme. An empty _controls means the stored value was unreadable; it compares unequal to
// both schemes, so Update treats it like the wheel.
constexpr int kButtonsScheme = 0;
constexpr int kWheelScheme = 1;

// Update comes here every frame, so SetActive is called only on a real change.
void ShowControl(engine::DriveControl& control, bool show) {
    if (control.gameObject->ActiveSelf() != show)
        control.gameObject->SetActive(show);
}

// Any mode other than the touch buttons counts as the wheel, so ShowButton gets a scheme for
// whatever mode is in force.
int SchemeOf(engine::MobileInputMode mode) {
    return mode == engine::MobileInputMode::TouchScreenButtons ? kButtonsScheme : kWheelScheme;
}

}  // namespace

std::optional<int> ControlSelection::ReadControls() const {
    const engine::PlayerPrefs* prefs = GetEngine().prefs;
    if (prefs == nullptr) {
        // An engine run without the game's store (the engine's own scene tests).
        Debug::LogWarning("ControlSelection on '" + gameObject->Path() +
                          "': the run has no preference store; the control scheme starts at " +
                          std::to_string(kDefaultControls) + " and is not kept");
        return kDefaultControls;
    }
    if (!prefs->HasKey(kControlsKey))
        return kDefaultControls;
    // A key holding text or a decimal reads as either default: two different ones tell.
    const int value = prefs->GetInt(kControlsKey, 0);
    // Text gives back the defaults 0 and then 1 and is caught here. A stored 0 gives 0 both times,
    // and a stored 5 already fails the first test.
    if (value == 0 && prefs->GetInt(kControlsKey, 1) == 1)
        return std::nullopt;
    return value;
}

void ControlSelection::OnEnable() {
    _controls = ReadControls();
    if (_controls != kButtonsScheme && _controls != kWheelScheme) {
        const std::string held =
            _controls ? std::to_string(*_controls) : "a value that is not a number";
        Debug::LogError("ControlSelection on '" + gameObject->Path() + "': \"" + kControlsKey +
                        "\" holds " + held +
                        ", not a control scheme (0 buttons, 1 steering wheel); the input mode "
                        "stays as it is until the controls button stores a scheme");
    }
    ApplyControls(_controls);
    ShowButton(_controls);
}

void ControlSelection::Update() {
    const bool buttonsScheme = _controls == kButtonsScheme;
    engine::DriveControl* pedal = peddle.Get();
    engine::DriveControl* wheelGas = steeringWheel.Get();
    if (engine::DriveButtons* set = driveMobileButtons.Get()) {
        engine::DriveControl* gas = buttonsScheme ? pedal : wheelGas;
        // A missing control is handed on as null too, so the set does not keep the other scheme's
        // gas.
        if (set->gasButton.Get() != gas)
            set->SetGasButton(gas);
    }
    // One gas control on screen: the scheme's.
    if (wheelGas != nullptr && wheelGas != pedal)
        ShowControl(*wheelGas, !buttonsScheme);
    // If both fields name the same control, the call above is skipped; otherwise it would be
    // switched on and off within one frame.
    if (pedal != nullptr)
        ShowControl(*pedal, buttonsScheme);
}

void ControlSelection::SelectControl() {
    SoundManager::ButtonClick();
    AnalyticsManager::TrackDesignEvent("ChangeControls");
    // Anything but scheme 0 goes to 0: 1 becomes 0, 7 becomes 0, and so does an unreadable value.
    const int scheme = _controls == kButtonsScheme ? kWheelScheme : kButtonsScheme;
    // Without a store the swap lives only in _controls, until the next OnEnable starts from the
    // default again.
    if (engine::PlayerPrefs* prefs = GetEngine().prefs)
        prefs->SetInt(kControlsKey, scheme);
    _controls = scheme;
    ApplyControls(scheme);
    ShowButton(scheme);
}

void ControlSelection::ApplyControls(std::optional<int> scheme) {
    engine::VehicleManager& vehicles = engine::VehicleManager::Of(GetEngine());
    if (scheme == kButtonsScheme)
        vehicles.SetInputMode(engine::MobileInputMode::TouchScreenButtons);
    else if (scheme == kWheelScheme)
        vehicles.SetInputMode(engine::MobileInputMode::SteeringWheel);
}

void ControlSelection::ShowButton(std::optional<int> scheme) {
    // All go off first, so at most one button is left on whatever was shown before.
    for (const auto& button : buttons) {
        if (engine::GameObject* object = button.Get())
            object->SetActive(false);
    }
    // A scheme without a button of its own shows the one of the mode in force.
    int shown = scheme.value_or(-1);
    // No scheme becomes -1 and fails this test, as scheme 7 does with two buttons; the mode then
    // picks 0 or 1.
    if (shown < 0 || shown >= static_cast<int>(buttons.size()))
        shown = SchemeOf(engine::VehicleManager::Of(GetEngine()).InputMode());
    // Tested again because the fallback can also be out of range: the wheel's number 1 with a
    // single button listed shows none.
    if (shown < static_cast<int>(buttons.size())) {
        if (engine::GameObject* object = buttons[static_cast<size_t>(shown)].Get())
            object->SetActive(true);
    }
}

void ControlSelection::Reflect(engine::Reflector<ControlSelection>& r) {
    r.Field("buttons", &ControlSelection::buttons)
        .Field("driveMobileButtons", &ControlSelection::driveMobileButtons)
        .Field("steeringWheel", &ControlSelection::steeringWheel)
        .Field("peddle", &ControlSelection::peddle)
        .Method("SelectControl", &ControlSelection::SelectControl)
        .Check(&ControlSelection::Validate)
        .CheckLinks(&ControlSelection::ValidateLinks);
}

void ControlSelection::Validate(const ControlSelection& selection,
                                engine::FieldProblems& problems) {
    // ShowButton uses the scheme number as the index, so the order of the entries matters as well
    // as their count.
    if (selection.buttons.size() != 2)
        problems.Add("buttons", engine::Format("{0} entries; list exactly 2, the button shown for "
                                               "scheme 0 (buttons) and for scheme 1 (wheel)",
                                               selection.buttons.size()));
}

void ControlSelection::ValidateLinks(const ControlSelection& selection,
                                     engine::FieldProblems& problems) {
    for (size_t i = 0; i < selection.buttons.size(); ++i) {
        // Empty entries are reported one by one under their own index, such as buttons[1];
        // ShowButton itself just passes over them.
        if (!selection.buttons[i])
            problems.Add(engine::Format("buttons[{0}]", i),
                         "names no object; point it at the button shown for this scheme");
    }
}

}  // namespace game

CQ_REGISTER_COMPONENT(game::ControlSelection)
