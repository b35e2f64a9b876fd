// The crane test ground's phase steps and readout.
#include "game/crane/crane_test_ground.h"

#include <cmath>
#include <iterator>

#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/type_of.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/crane/crane_components_controller.h"
#include "game/crane/crane_hook.h"
#include "game/crane/crane_script.h"
#include "game/crane/level_pieces.h"
#include "game/crane/pickable_model.h"
#include "game/crane/pickable_object.h"
#include "game/crane/rope.h"
#include "game/truck/camera_controller.h"
#include "game/truck/truck_script.h"

namespace game {

namespace {

// Runs one loading from start to drive as a state machine held in _phase, which only moves
// forward. StartLoading and Drive advance it on the player's input, OnPicked and OnDropped when
// the crane runs the callbacks it was given. Each step checks the current phase before acting, so
// an early or repeated call does nothing. Update polls the keys, refreshes the buttons while ropes
// are being tied, and rewrites the readout when a shown value has changed.
void Show(const engine::Ref<engine::GameObject>& object, bool value) {
    if (engine::GameObject* shown = object.Get())
        shown->SetActive(value);
}

// What the phase line asks of the player; the crane's readiness splits pick and drop.
enum PhaseLine {
    kTapStart,
    kCraneToCargo,
    kPressPick,
    kLifting,
    kCraneToTruck,
    kPressDrop,
    kSettingDown,
    kTieRopes,
    kDriving
};

// Indexed by PhaseLine.
constexpr const char* kPhaseTexts[] = {
    "PRESS START",       "CRANE TURNING TO THE CARGO",        "PRESS PICK",
    "LIFTING THE CARGO", "CRANE TURNING TO THE TRUCK",        "PRESS DROP",
    "SETTING IT DOWN",   "DRAG EACH ROPE END ONTO AN ANCHOR", "DRIVE TO THE FINISH"};
// kDriving must stay the last enumerator. It is 8 now, so nine texts are required, and a phase
// line added without its text fails to compile.
static_assert(std::size(kPhaseTexts) == kDriving + 1);

// A failure is part of the readout only; it does not change _phase.
enum Failure { kNoFailure, kCargoOnGround, kTruckBlast };

}  // namespace

// A linked truck wins over the level lookup. The result is not cached and may be null, so each
// caller fetches it once and tests it.
TruckScript* CraneTestGround::Truck() const {
    if (TruckScript* set = truck.Get())
        return set;
    return LevelTruck(GetEngine());
}

CraneScript* CraneTestGround::Crane() const {
    if (CraneScript* set = crane.Get())
        return set;
    return LevelCrane(GetEngine());
}

// The crane's own reference comes first because a pick stores the object the hook really took,
// which may differ from the linked cargo. The linked field serves while the crane is missing or
// holds no object.
PickableObject* CraneTestGround::Cargo() const {
    if (const CraneScript* shown = Crane()) {
        if (PickableObject* hooked = shown->pickableObject.Get())
            return hooked;
    }
    return cargo.Get();
}

void CraneTestGround::Start() {
    if (Truck() == nullptr || Crane() == nullptr)
        Debug::LogError("CraneTestGround on '" + gameObject->Path() +
                        "' finds no truck or no crane in the scene: Start will do nothing");
    // Update refreshes the buttons only while securing, so the waiting layout has to be set here.
    ShowButtons();
    UpdateReadout();
}

void CraneTestGround::StartLoading() {
    TruckScript* loaded = Truck();
    CraneScript* loader = Crane();
    if (_phase != Phase::Waiting || loaded == nullptr || loader == nullptr)
        return;
    // The phase changes before the crane receives its callback. OnPicked ignores calls outside
    // Picking, so a callback run at once would be lost if this came later.
    _phase = Phase::Picking;
    loaded->InitTruck();
    if (CameraController* cameras = CameraController::instance.Get()) {
        cameras->SetTruckCameraTarget(loaded->transform, loaded->camOffset, loaded->camRot);
        Show(cameras->objectLoadCam, true);
    }
    Show(startCamera, false);
    loader->EnableCraneControls();
    if (CraneComponentsController* cockpit = CraneComponentsController::instance.Get())
        cockpit->EnableCraneComponents(true);
    // The carrier stands still under the arms: no player driving, no physics moving it.
    if (engine::VehicleController* controller = loader->GetVehicleController())
        controller->SetCanControl(false);
    if (engine::Rigidbody* body = loader->GetRigidBody())
        body->isKinematic = true;
    // The callback may run long after this call, so it holds a Ref and tests it instead of
    // capturing a bare this pointer.
    engine::Ref<CraneTestGround> self(this);
    loader->SetCraneForPick([self] {
        if (CraneTestGround* ground = self.Get())
            ground->OnPicked();
    });
    ShowButtons();
}

void CraneTestGround::OnPicked() {
    TruckScript* loaded = Truck();
    CraneScript* loader = Crane();
    if (_phase != Phase::Picking || loaded == nullptr || loader == nullptr)
        return;
    // Set before SetCraneForDrop for the same reason as in StartLoading: OnDropped accepts only
    // this phase. The buttons need no refresh, since Picking and Dropping both hide all of them.
    _phase = Phase::Dropping;
    loaded->ReadyForLoading();
    if (CraneComponentsController* cockpit = CraneComponentsController::instance.Get())
        cockpit->EnableDropButton(true);
    engine::Ref<CraneTestGround> self(this);
    loader->SetCraneForDrop(loaded, [self] {
        if (CraneTestGround* ground = self.Get())
            ground->OnDropped();
    });
}

void CraneTestGround::OnDropped() {
    TruckScript* loaded = Truck();
    if (_phase != Phase::Dropping || loaded == nullptr)
        return;
    _phase = Phase::Securing;
    Show(craneRig, false);
    // Cargo() is asked at this point, after the pick, so the truck gets the object that was
    // lifted.
    loaded->EnableTruckSecuringPart(Cargo());
    ShowButtons();
}

void CraneTestGround::ChangeSide() {
    TruckScript* loaded = Truck();
    // The R key reaches this method even while the button is hidden, so the button's condition, at
    // least one rope tied, is tested again.
    if (_phase != Phase::Securing || loaded == nullptr || AttachedRopes() == 0)
        return;
    loaded->ChangeTruckSide();
}

void CraneTestGround::Drive() {
    TruckScript* loaded = Truck();
    // The M key also bypasses the button, so the rope count is checked here. With four rope ends,
    // three tied returns and four goes on.
    if (_phase != Phase::Securing || loaded == nullptr || AttachedRopes() < TotalRopes())
        return;
    _phase = Phase::Driving;
    // Every side camera is switched off, whichever side was in view, before the truck camera comes
    // on.
    for (const engine::Ref<engine::GameObject>& camera : loaded->currentTruckDetail.sideCameras)
        Show(camera, false);
    if (CameraController* cameras = CameraController::instance.Get())
        Show(cameras->truckCam, true);
    loaded->ReadyForDrive();
    loaded->AssignRopeTarget();
    ShowButtons();
}

// An empty entry in the list counts as untied here but still counts in TotalRopes, so a single one
// keeps Drive from going ahead.
int CraneTestGround::AttachedRopes() const {
    const TruckScript* loaded = Truck();
    if (loaded == nullptr)
        return 0;
    int attached = 0;
    for (const engine::Ref<Rope>& end : loaded->allRopeHooks) {
        const Rope* rope = end.Get();
        attached += rope != nullptr && rope->isAttached ? 1 : 0;
    }
    return attached;
}

int CraneTestGround::TotalRopes() const {
    const TruckScript* loaded = Truck();
    return loaded != nullptr ? static_cast<int>(loaded->allRopeHooks.size()) : 0;
}

// Visibility follows from the phase and the rope counts alone, so this can be called at any time.
// While securing with four ends, none tied shows neither rope button, one tied shows the side
// button, and four tied show both it and the drive button.
void CraneTestGround::ShowButtons() {
    const bool securing = _phase == Phase::Securing;
    const int attached = securing ? AttachedRopes() : 0;
    const int total = TotalRopes();
    Show(startButton, _phase == Phase::Waiting);
    Show(changeSideButton, securing && attached > 0);
    Show(driveButton, securing && total > 0 && attached == total);
    Show(drivingControls, _phase == Phase::Driving);
}

void CraneTestGround::Update() {
    const engine::Input& input = GetEngine().input;
    if (input.GetKeyDown(engine::Key::Enter))
        StartLoading();
    if (input.GetKeyDown(engine::Key::R))
        ChangeSide();
    if (input.GetKeyDown(engine::Key::M))
        Drive();
    // Tying a rope makes no call into this component, so the counts are polled each frame while
    // securing.
    if (_phase == Phase::Securing)
        ShowButtons();
    UpdateReadout();
}

void CraneTestGround::UpdateReadout() {
    engine::Text* label = readout.Get();
    if (label == nullptr)
        return;
    const CraneScript* loader = Crane();
    const TruckScript* loaded = Truck();
    const CraneHook* hook = loader != nullptr ? loader->craneHook.Get() : nullptr;
    int line = kDriving;
    switch (_phase) {
        case Phase::Waiting:
            line = kTapStart;
            break;
        case Phase::Picking:
            // isPicked is tested first, because the hook may still report a target after the press
            // was taken. Before the press, a detected target turns the line from kCraneToCargo to
            // kPressPick.
            line = loader != nullptr && loader->isPicked                       ? kLifting
                   : hook != nullptr && hook->GetDetectedPickable() != nullptr ? kPressPick
                                                                               : kCraneToCargo;
            break;
        case Phase::Dropping:
            line = loader != nullptr && loader->isDropped                      ? kSettingDown
                   : hook != nullptr && hook->GetDetectedDropArea() != nullptr ? kPressDrop
                                                                               : kCraneToTruck;
            break;
        case Phase::Securing:
            line = kTieRopes;
            break;
        case Phase::Driving:
            line = kDriving;
            break;
    }
    int failure = kNoFailure;
    const PickableObject* load = Cargo();
    const PickableModel* model = load != nullptr ? load->myModel.Get() : nullptr;
    // Cargo on the ground takes precedence: if the truck has blasted as well, the ground failure
    // is the one shown.
    if (model != nullptr && model->HasTouchedGround())
        failure = kCargoOnGround;
    else if (loaded != nullptr && loaded->HasBlasted())
        failure = kTruckBlast;
    const int attached = AttachedRopes();
    const int total = TotalRopes();
    // Rounding keeps small changes from rebuilding the text: 41.2 and 41.4 both show 41, while
    // 41.6 shows 42.
    const long damage = loaded != nullptr ? std::lround(loaded->GetDamage()) : 0;
    // The shown values start at -1 and a phase line is at least 0, so the first call always gets
    // past this test and writes the label.
    if (line == _shownPhaseState && attached == _shownAttached && total == _shownTotal &&
        damage == _shownDamage && failure == _shownFailure)
        return;
    _shownPhaseState = line;
    _shownAttached = attached;
    _shownTotal = total;
    _shownDamage = damage;
    _shownFailure = failure;
    // A failure replaces only the headline. With the truck blasted, four of four ropes tied and
    // damage 100, the second line still reads "ROPES 4 OF 4   DAMAGE 100".
    const char* headline = failure == kCargoOnGround ? "FAILED: cargo on the ground"
                           : failure == kTruckBlast  ? "FAILED: truck blast"
                                                     : kPhaseTexts[line];
    label->text =
        engine::Format("{0}\nROPES {1} OF {2}   DAMAGE {3}", headline, attached, total, damage);
}

void CraneTestGround::Reflect(engine::Reflector<CraneTestGround>& r) {
    // The methods a player can trigger are registered by name; OnPicked and OnDropped are left out
    // because they are reached through the crane's callbacks.
    r.Field("truck", &CraneTestGround::truck)
        .Field("crane", &CraneTestGround::crane)
        .Field("cargo", &CraneTestGround::cargo)
        .Field("craneRig", &CraneTestGround::craneRig)
        .Field("startCamera", &CraneTestGround::startCamera)
        .Field("startButton", &CraneTestGround::startButton)
        .Field("changeSideButton", &CraneTestGround::changeSideButton)
        .Field("driveButton", &CraneTestGround::driveButton)
        .Field("drivingControls", &CraneTestGround::drivingControls)
        .Field("readout", &CraneTestGround::readout)
        .Method("StartLoading", &CraneTestGround::StartLoading)
        .Method("ChangeSide", &CraneTestGround::ChangeSide)
        .Method("Drive", &CraneTestGround::Drive);
}

}  // namespace game

CQ_REGISTER_COMPONENT(game::CraneTestGround)
