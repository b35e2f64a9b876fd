// The crane cockpit's controls: shown and hidden with the crane, Pick swapped for Drop.
#include "game/crane/crane_components_controller.h"

#include "engine/core/engine.h"
#include "engine/core/type_of.h"
#include "engine/tween/tween_animation.h"
#include "game/crane/crane_script.h"
#include "game/crane/joystick_3d.h"
#include "game/crane/level_pieces.h"
#include "game/crane/pick_drop_button.h"
#include "game/data/game_run.h"
#include "game/presentation/miral_haptic_feed_back.h"

namespace game {

// Switches the cockpit's controls on, off and between their two materials when other crane code
// asks, and passes a press of the crane button on to the level's crane. Awake publishes the
// component through the static instance, which is how CranePartsController finds the lever and
// reports that a target has been reached. Start sets the opening state; after that
// EnableCraneComponents and EnableDropButton change what is visible, while ReadyPicking and
// ReadyDropping arm a button. An unset link makes its own step do nothing and leaves the others
// working.
CQ_REGISTER_COMPONENT(CraneComponentsController)

namespace {

// The bool exists so that the hook is registered during static initialization. The hook empties
// the static instance, which would otherwise outlive the run that set it.
const bool kResetHooked =
    GameRun::AddResetHook([] { CraneComponentsController::instance = nullptr; });

void Show(const engine::Ref<engine::GameObject>& object, bool value) {
    if (engine::GameObject* shown = object.Get())
        shown->SetActive(value);
}

void ShowButton(const engine::Ref<PickDropButton>& button, bool value) {
    if (PickDropButton* shown = button.Get())
        shown->gameObject->SetActive(value);
}

}  // namespace

void CraneComponentsController::Awake() {
    instance = this;
}

void CraneComponentsController::OnDestroy() {
    // Clears the instance only if it is still this one. If a second cockpit woke first and took
    // the instance, destroying the old one must not wipe it.
    if (instance.Get() == this)
        instance = nullptr;
}

void CraneComponentsController::Start() {
    Show(joystickControls, false);
    Show(canvasJoystick2D, false);
    Show(buttonControls, true);
    EnablePickButton(true);
}

void CraneComponentsController::EnablePickButton(bool value) {
    ShowButton(pickButton, value);
}

// True swaps the buttons: Pick is hidden, Drop appears and gets its true material. False changes
// only Drop's material, so both buttons stay as visible as they were.
void CraneComponentsController::EnableDropButton(bool value) {
    if (value) {
        EnablePickButton(false);
        ShowButton(dropButton, true);
    }
    if (PickDropButton* button = dropButton.Get())
        button->SetButtonMaterial(value);
}

void CraneComponentsController::EnableCraneComponents(bool value) {
    Show(craneCorpit, value);
    Show(buttonControls, value);
    // Runs for both values: Pick is made active and set to its false material even while the
    // cockpit is being hidden. Drop is left untouched.
    EnablePickButton(true);
    if (PickDropButton* button = pickButton.Get())
        button->SetButtonMaterial(false);
}

// The three effects are independent: without a button the crane still acts, and without a crane
// the vibration still plays.
void CraneComponentsController::PressCrane3DButton() {
    if (engine::Transform* button = craneButton.Get())
        engine::TweenAnimation::RestartOn(button->gameObject, "PressButton");
    if (CraneScript* crane = LevelCrane(GetEngine()))
        crane->PickDropObject();
    Miral_HapticFeedBack::GenerateVibration(engine::sdk::HapticPreset::SoftImpact);
}

// Called from the hook's detection callback, possibly in many frames running, so it only sets
// state and never toggles it.
void CraneComponentsController::ReadyPicking() {
    if (PickDropButton* button = pickButton.Get()) {
        button->isReady = true;
        button->SetButtonMaterial(true);
    }
}

// Arms Drop without showing it; EnableDropButton(true) does that.
void CraneComponentsController::ReadyDropping() {
    if (PickDropButton* button = dropButton.Get()) {
        button->isReady = true;
        button->SetButtonMaterial(true);
    }
}

void CraneComponentsController::EnableCraneButton(bool) {}

void CraneComponentsController::Reflect(engine::Reflector<CraneComponentsController>& r) {
    r.Field("craneCorpit", &CraneComponentsController::craneCorpit)
        .Field("joystickControls", &CraneComponentsController::joystickControls)
        .Field("buttonControls", &CraneComponentsController::buttonControls)
        .Field("canvasJoystick2D", &CraneComponentsController::canvasJoystick2D)
        .Field("lever", &CraneComponentsController::lever)
        .Field("craneButton", &CraneComponentsController::craneButton)
        .Field("pickButton", &CraneComponentsController::pickButton)
        .Field("dropButton", &CraneComponentsController::dropButton)
        .Method("EnablePickButton", &CraneComponentsController::EnablePickButton)
        .Method("EnableDropButton", &CraneComponentsController::EnableDropButton)
        .Method("EnableCraneComponents", &CraneComponentsController::EnableCraneComponents)
        .Method("PressCrane3DButton", &CraneComponentsController::PressCrane3DButton)
        .Method("ReadyPicking", &CraneComponentsController::ReadyPicking)
        .Method("ReadyDropping", &CraneComponentsController::ReadyDropping)
        .Method("EnableCraneButton", &CraneComponentsController::EnableCraneButton)
        .CheckLinks(&CraneComponentsController::ValidateLinks);
}

// Only these three links are reported. The lever is not used in this class, but
// CranePartsController::Lever takes it from here.
void CraneComponentsController::ValidateLinks(const CraneComponentsController& controls,
                                              engine::FieldProblems& problems) {
    if (!controls.pickButton)
        problems.Add("pickButton",
                     "names no PickDropButton; point it at the cockpit's Pick button");
    if (!controls.dropButton)
        problems.Add("dropButton",
                     "names no PickDropButton; point it at the cockpit's Drop button");
    if (!controls.lever)
        problems.Add("lever", "names no Joystick3D; point it at the cockpit's lever");
}

}  // namespace game
