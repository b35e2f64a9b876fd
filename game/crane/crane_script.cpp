// The crane as a vehicle and its pick and drop commands.
#include "game/crane/crane_script.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/type_of.h"
#include "game/crane/crane_components_controller.h"
#include "game/crane/crane_hook.h"
#include "game/crane/crane_parts_controller.h"
#include "game/crane/object_drop_area_script.h"
#include "game/crane/pick_drop_button.h"
#include "game/crane/pickable_object.h"
#include "game/flow/game_controller.h"
#include "game/modes/on_boarding_controller.h"
#include "game/presentation/miral_haptic_feed_back.h"
#include "game/truck/truck_script.h"

namespace game {

namespace {

// Turns level requests and button presses into commands for the arm controller and the hook.
// EnableCraneControls comes first: it stops the carrier, enables the arms and sets the hook
// working. The arms are then set for the pick, a press picks, the arms are set for the drop, and a
// later press drops. isPicked and isDropped carry the state between presses, and a press that
// finds no target leaves both unchanged, so it can be repeated.
const std::string kFirstPickHint = "FirstPickCrane";
const std::string kSecondPickHint = "SecondPickCrane";

}  // namespace

void CraneScript::Init() {
    if (CraneHook* hook = craneHook.Get())
        hook->Init(this);
    // The arm controller stays disabled until EnableCraneControls enables it, just before giving
    // it its first command.
    if (CranePartsController* parts = cranePartsController.Get())
        parts->SetEnabled(false);
}

void CraneScript::EnableCraneControls() {
    StopCar(true);
    if (CranePartsController* parts = cranePartsController.Get()) {
        parts->SetEnabled(true);
        parts->RotateArm();
    }
    if (GameController* controller = GameController::instance.Get())
        controller->EnableCraneControls(true);
    if (CraneHook* hook = craneHook.Get())
        hook->working = true;
    DisableDriveProjection();
}

void CraneScript::SetCraneForPick(std::function<void()> onComplete) {
    // The cargo is looked up by type and may come back null. It is provisional: PickDropObject
    // replaces it with the object the hook has detected.
    pickableObject = GetEngine().FindObjectOfType<PickableObject>();
    CranePartsController* parts = cranePartsController.Get();
    // With no arm controller the request ends here and onComplete is never run, so a caller
    // waiting on it stays in its phase.
    if (parts == nullptr)
        return;
    parts->SetCraneForPick(pickableObject.Get(), craneHook.Get(), std::move(onComplete));
}

void CraneScript::SetCraneForDrop(TruckScript* truckScript, std::function<void()> onComplete) {
    // The truck is dereferenced below, so a null one is logged and refused; the stored drop area
    // stays as it was.
    if (truckScript == nullptr) {
        Debug::LogError("CraneScript on '" + gameObject->Path() +
                        "': SetCraneForDrop was given no truck; the crane stays");
        return;
    }
    dropAreaScript = truckScript->currentTruckDetail.objectDropArea;
    if (CranePartsController* parts = cranePartsController.Get())
        parts->SetCraneForDrop(dropAreaScript.Get(), std::move(onComplete));
}

void CraneScript::PickDropObject() {
    Miral_HapticFeedBack::GenerateVibration(engine::sdk::HapticPreset::SoftImpact);
    CraneHook* hook = craneHook.Get();
    CranePartsController* parts = cranePartsController.Get();
    if (hook == nullptr || parts == nullptr || isDropped)
        return;
    // Each branch that reaches the end points this at one of the file's strings, and the others
    // return early, so the dereference below never meets null.
    const std::string* hint = nullptr;
    if (isPicked) {
        if (CraneComponentsController* cockpit = CraneComponentsController::instance.Get()) {
            if (PickDropButton* drop = cockpit->dropButton.Get())
                drop->SetButtonMaterial(false);
        }
        // The area the hook reports now replaces the one SetCraneForDrop took from the truck. If
        // there is none, the return comes before isDropped is set and the next press tries again.
        dropAreaScript = hook->GetDetectedDropArea();
        if (!dropAreaScript)
            return;
        parts->DropObject(pickableObject.Get(), hook, dropAreaScript.Get());
        isDropped = true;
        hint = &kSecondPickHint;
    } else {
        pickableObject = hook->GetDetectedPickable();
        if (!pickableObject)
            return;
        parts->PickObject(pickableObject.Get(), hook);
        isPicked = true;
        hint = &kFirstPickHint;
    }
    if (OnBoardingController* onBoarding = OnBoardingController::instance.Get())
        onBoarding->DisableOnboarding(*hint);
}

void CraneScript::Reflect(engine::Reflector<CraneScript>& r) {
    // The two SetCrane methods take callbacks and are not registered by name; code calls them
    // directly.
    r.Inherit<Vehicle>()
        .Field("cranePartsController", &CraneScript::cranePartsController)
        .Field("craneHook", &CraneScript::craneHook)
        .Field("pickableObject", &CraneScript::pickableObject)
        .Field("dropAreaScript", &CraneScript::dropAreaScript)
        .Field("isPicked", &CraneScript::isPicked)
        .Field("isDropped", &CraneScript::isDropped)
        .Method("EnableCraneControls", &CraneScript::EnableCraneControls)
        .Method("PickDropObject", &CraneScript::PickDropObject)
        .CheckLinks(&CraneScript::ValidateLinks);
}

// The cargo and the drop area are not checked, because both are filled in during play.
void CraneScript::ValidateLinks(const CraneScript& crane, engine::FieldProblems& problems) {
    if (!crane.cranePartsController)
        problems.Add("cranePartsController",
                     "names no CranePartsController; point it at the crane's arm controller");
    if (!crane.craneHook)
        problems.Add("craneHook", "names no CraneHook; point it at the crane's hook");
}

}  // namespace game

CQ_REGISTER_COMPONENT(game::CraneScript)
