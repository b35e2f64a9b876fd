// The classic level's phases, from the tap to the finish or the failure.
#include "game/flow/game_controller.h"

#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/type_of.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/screen_marker.h"
#include "engine/vehicle/vehicle_manager.h"
#include "game/crane/crane_components_controller.h"
#include "game/crane/crane_script.h"
#include "game/crane/feedback_texts_canvas.h"
#include "game/crane/pickable_object.h"
#include "game/data/game_data_manager.h"
#include "game/data/game_run.h"
#include "game/economy/ui_level_fail.h"
#include "game/flow/game_manager.h"
#include "game/flow/gameplay_ui_manager.h"
#include "game/flow/ui_manager.h"
#include "game/modes/on_boarding_controller.h"
#include "game/presentation/miral_haptic_feed_back.h"
#include "game/truck/camera_controller.h"
#include "game/truck/trigger_point_script.h"
#include "game/truck/truck_script.h"
#include "kit/analytics/analytics_manager.h"

namespace game {
namespace {

using Game::Scripts::Analytics::AnalyticsManager;

// Runs a classic level through loading, tying down, driving and its end. StartRoutine chooses
// between the crane and the rope opening, and StartLevel finds the truck that the later phases
// share. UpdateHooks opens the way to StartTruckDrive once the hooks are complete, and
// LevelComplete or LevelFailed ends the level through a delayed routine that calls the menu.
// gameStarted and _ended guard that end, so StartLevel must come first and one result counts. HUD,
// cameras, onboarding and menu are optional: each is looked up when needed and skipped if absent.
const bool kResetHooked = GameRun::AddResetHook([] { GameController::instance = nullptr; });

void Show(const engine::Ref<engine::GameObject>& object, bool value) {
    if (engine::GameObject* shown = object.Get())
        shown->SetActive(value);
}

OnBoardingController* Onboarding() {
    return OnBoardingController::instance.Get();
}
Gameplay_UiManager* Hud() {
    return Gameplay_UiManager::Instance.Get();
}

}  // namespace

// PhaseEvent("StartDrivePart", 3) gives "StartDrivePart_LevelNo3".
std::string PhaseEvent(const char* phase, int levelNumber) {
    return engine::Format("{0}_LevelNo{1}", phase, levelNumber);
}

// Adds one to the stored mission number, so mission 0 is reported as level 1 in the analytics.
int GameController::LevelNumber() {
    return GameDataManager::CurrentClassicMissionNo() + 1;
}

void GameController::Awake() {
    instance = this;
}

void GameController::OnDestroy() {
    // If another controller has already taken over the instance in its Awake, destroying this one
    // must not clear it.
    if (instance.Get() == this)
        instance = nullptr;
}

void GameController::Start() {
    StartCoroutine(StartRoutine());
}

// Settles the opening before its wait, so a StartLevel call that arrives during the wait already
// takes the right branch. With the crane opening the routine ends after the wait without starting
// the level; with the rope opening it goes on to StartFirstLevel.
engine::Routine GameController::StartRoutine() {
    gameStarted = false;
    AnalyticsManager::TrackLevelStart(LevelNumber());
    GetEngine().input.simulateMouseWithTouches = true;
    if (Gameplay_UiManager* hud = Hud())
        hud->EnableDriveCanvas(false);
    _directRopesModule = false;
    _directCraneModule = true;
    // On top of the main scene, a player who has never finished a mission starts tying down.
    if (GameManager::Instance) {
        engine::PlayerPrefs* prefs = GameRun::Prefs("GameController");
        // A missing key reads as 0 and so counts as a new player. Without a preference store the
        // crane opening stays.
        if (prefs != nullptr && prefs->GetInt("firstTimeOpen", 0) == 0) {
            _directRopesModule = true;
            _directCraneModule = false;
        }
    }
    co_await engine::Seconds{kStartWait};
    if (_directRopesModule) {
        AnalyticsManager::TrackDesignEvent(PhaseEvent("StartRopePart", LevelNumber()));
        StartFirstLevel();
    }
}

// Guards the phases that need the truck. The error is logged on the first miss and later misses
// return false silently, so a call repeated many times does not flood the log; OPERATION names
// just the first caller.
bool GameController::HasTruck(const char* operation) {
    if (truck)
        return true;
    if (!_reportedNoTruck) {
        _reportedNoTruck = true;
        Debug::LogError(engine::Format(
            "GameController '{0}'.{1}: the level has no TruckScript; add a truck to the level "
            "scene. Nothing was done",
            gameObject->Path(), operation));
    }
    return false;
}

void GameController::StartLevel() {
    truck = GetEngine().FindObjectOfType<TruckScript>();
    // Leaves gameStarted false when there is no truck, so neither LevelComplete nor LevelFailed
    // can end a level that did not begin.
    if (!HasTruck("StartLevel"))
        return;
    truck->InitTruck();
    gameStarted = true;
    if (CameraController* cameras = CameraController::instance.Get())
        cameras->SetTruckCameraTarget(truck->transform, truck->camOffset, truck->camRot);
    if (_directCraneModule) {
        if (CraneScript* levelCrane = crane.Get()) {
            levelCrane->EnableCraneControls();
            if (CameraController* cameras = CameraController::instance.Get())
                Show(cameras->objectLoadCam, true);
            // The crane stands still while it loads: its driving is switched off, and a kinematic
            // body is not moved by forces or collisions.
            if (engine::VehicleController* controller = levelCrane->GetVehicleController())
                controller->SetCanControl(false);
            if (engine::Rigidbody* body = levelCrane->GetRigidBody())
                body->isKinematic = true;
            // The pick happens later, so the callback holds a Ref and checks it instead of keeping
            // a raw pointer to a controller that may be gone by then.
            engine::Ref<GameController> self(this);
            levelCrane->SetCraneForPick([self] {
                GameController* level = self.Get();
                if (level == nullptr)
                    return;
                if (CraneComponentsController* cockpit = CraneComponentsController::instance.Get())
                    cockpit->EnableDropButton(true);
                // Picking leads straight on to dropping: the crane is read again from the
                // controller and given the truck as its target, with nothing to do after the drop.
                if (CraneScript* picked = level->crane.Get())
                    picked->SetCraneForDrop(level->truck.Get(), [] {});
            });
        } else {
            // The level still counts as started here, and the HUD and main scene calls below still
            // run.
            Debug::LogError("GameController '" + gameObject->Path() +
                            "'.StartLevel: no crane is set (crane); the cargo cannot be loaded");
        }
    } else {
        SetHUDForPick();
    }
    if (Gameplay_UiManager* hud = Hud())
        hud->StartLevel();
    if (GameManager* main = GameManager::Instance.Get())
        main->EnableMainSceneThings(false);
}

// The rope opening: runs StartLevel for the truck, camera and HUD, then does what the crane phase
// would have led to, with the cargo already aboard. It relies on _directRopesModule having turned
// _directCraneModule off; otherwise StartLevel would also set the crane up for a pick.
void GameController::StartFirstLevel() {
    StartLevel();
    // StartLevel has already reported the missing truck.
    if (!truck)
        return;
    PickableObject* cargo = GetEngine().FindObjectOfType<PickableObject>();
    if (cargo != nullptr) {
        // Without the crane nothing carries the cargo over: it is set in the truck's holder
        // first, since making it the holder's child keeps it where it stands.
        if (const engine::Transform* holder = truck->objectHolder.Get())
            cargo->transform->SetPositionAndRotation(holder->Position(), holder->Rotation());
        // The cargo enters its rope stage before the truck is asked to secure it, and after it has
        // been placed in the holder.
        cargo->StartRopeModuleDirect();
        truck->EnableTruckSecuringPart(cargo);
    } else {
        Debug::LogError("GameController '" + gameObject->Path() +
                        "': the level has no cargo (PickableObject) to tie down");
    }
    EnableCraneControls(false);
    if (OnBoardingController* onboarding = Onboarding())
        onboarding->EnableOnBoarding("FirstRopeConnection", kHintDelay);
    DisableCrane();
    if (Gameplay_UiManager* hud = Hud())
        hud->StartLevel();
}

void GameController::TruckReadyToLoad() {
    if (!HasTruck("TruckReadyToLoad"))
        return;
    truck->ReadyForLoading();
    if (OnBoardingController* onboarding = Onboarding())
        onboarding->EnableOnBoarding("SecondControllerCraneArm", 0);
}

// Moves from loading to tying down. The crane is put away even when no truck is found; just the
// handover of the cargo is skipped then.
void GameController::StartSecuringPart(PickableObject* pickableObject) {
    AnalyticsManager::TrackDesignEvent(PhaseEvent("StartRopePart", LevelNumber()));
    if (FeedbackTextsCanvas* feedback = FeedbackTextsCanvas::instance.Get())
        feedback->ShowPopUpMsg(true, kPopUpSeconds);
    if (OnBoardingController* onboarding = Onboarding())
        onboarding->EnableOnBoarding("FirstRopeConnection", kHintDelay);
    EnableCraneControls(false);
    DisableCrane();
    if (HasTruck("StartSecuringPart"))
        truck->EnableTruckSecuringPart(pickableObject);
}

void GameController::EnableCameraRotation() {
    if (Gameplay_UiManager* hud = Hud())
        hud->EnableChangeCameraButton(true);
    if (HasTruck("EnableCameraRotation"))
        truck->UpdateHooks();
}

// Starts a new count from zero. It must run before UpdateHooks, which compares against the target
// kept here.
void GameController::InitHooksTarget(int target) {
    currrentHookCount = 0;
    hooksTarget = target;
    if (Gameplay_UiManager* hud = Hud())
        hud->UpdateHookUI(0, target);
}

void GameController::UpdateHooks(int hooks) {
    currrentHookCount = hooks;
    if (Gameplay_UiManager* hud = Hud()) {
        hud->UpdateHookUI(hooks, hooksTarget);
        // The button follows the count both ways: with a target of 4 it is off at 3, on at 4 and
        // off again if a hook is undone.
        hud->EnableDriveButton(hooks == hooksTarget);
    }
}

// Makes the truck the active player vehicle, switches on its camera, readies it and its ropes, and
// then points the HUD at the finish.
void GameController::StartTruckDrive() {
    if (!HasTruck("StartTruckDrive"))
        return;
    AnalyticsManager::TrackDesignEvent(PhaseEvent("StartDrivePart", LevelNumber()));
    if (OnBoardingController* onboarding = Onboarding()) {
        onboarding->DisableOnboarding("FirstNext");
        // Looked up again because the call above may have ended the onboarding; the old pointer is
        // not relied on.
        if (OnBoardingController* still = Onboarding())
            still->EnableOnBoarding("FirstRace", kHintDelay);
    }
    // From here ChangeGear, and the stop in FailRoutine, act on the truck.
    currentVehicle = truck.Get();
    if (engine::VehicleController* controller = truck->GetVehicleController())
        engine::VehicleManager::Of(GetEngine()).SetActivePlayerVehicle(controller);
    if (CameraController* cameras = CameraController::instance.Get())
        Show(cameras->truckCam, true);
    truck->ReadyForDrive();
    truck->AssignRopeTarget();
    SetHUDForPark();
}

void GameController::ChangeTruckSide() {
    if (HasTruck("ChangeTruckSide"))
        truck->ChangeTruckSide();
}

void GameController::ChangeGear() {
    if (Vehicle* vehicle = currentVehicle.Get())
        vehicle->ChangeProjection();
}

// VALUE reaches the cockpit alone; the drive canvas is hidden for true and for false.
void GameController::EnableCraneControls(bool value) {
    if (CraneComponentsController* cockpit = CraneComponentsController::instance.Get())
        cockpit->EnableCraneComponents(value);
    if (Gameplay_UiManager* hud = Hud())
        hud->EnableDriveCanvas(false);
}

// Straight-line distance between the two positions, not the length of the road. A missing truck or
// finish also gives 0, so a caller cannot tell that from having arrived.
float GameController::GetTruckDistanceToFinish() const {
    const TruckScript* playing = truck.Get();
    const engine::GameObject* finish = parkTriggerPoint.Get();
    if (playing == nullptr || finish == nullptr)
        return 0;
    return glm::distance(playing->transform->Position(), finish->transform->Position());
}

// While loading, the finish marker measures its distance from the crane; SetHUDForPark later
// switches it to the truck. Any missing link in the chain leaves the marker as it was.
void GameController::SetHUDForPick() {
    engine::GameObject* finish = parkTriggerPoint.Get();
    TriggerPointScript* point =
        finish != nullptr ? finish->GetComponent<TriggerPointScript>() : nullptr;
    engine::ScreenMarker* marker = point != nullptr ? point->hudElement.Get() : nullptr;
    if (marker != nullptr && crane)
        marker->distanceFrom = crane->transform;
}

void GameController::SetHUDForPark() {
    engine::GameObject* finish = parkTriggerPoint.Get();
    if (finish == nullptr)
        return;
    // The finish is turned on even if it has no TriggerPointScript or marker; those affect the HUD
    // alone.
    finish->SetActive(true);
    TriggerPointScript* point = finish->GetComponent<TriggerPointScript>();
    if (engine::ScreenMarker* marker = point != nullptr ? point->hudElement.Get() : nullptr) {
        marker->gameObject->SetActive(true);
        if (truck)
            marker->distanceFrom = truck->transform;
    }
}

void GameController::DisableCrane() {
    if (CraneScript* levelCrane = crane.Get()) {
        // The crane's parent is switched off so that everything under it goes too; a crane at the
        // scene root switches off just itself.
        if (engine::Transform* rig = levelCrane->transform->Parent())
            rig->gameObject->SetActive(false);
        else
            levelCrane->gameObject->SetActive(false);
    }
}

void GameController::LevelComplete() {
    // Both tests are needed. gameStarted refuses an end before StartLevel, while _ended refuses a
    // second one, since gameStarted can stay true for a while after a failure until FailRoutine
    // lowers it.
    if (!gameStarted || _ended)
        return;
    _ended = true;
    AnalyticsManager::TrackLevelComplete(LevelNumber());
    // Counts completed levels up by one; a missing key reads as 0, so the first completion stores
    // 1.
    if (engine::PlayerPrefs* prefs = GameRun::Prefs("GameController.LevelComplete"))
        prefs->SetInt("MainLevel", prefs->GetInt("MainLevel", 0) + 1);
    StartCoroutine(FinishRoutine());
    Miral_HapticFeedBack::StopContinousHaptic();
    Miral_HapticFeedBack::GenerateVibration(engine::sdk::HapticPreset::Success);
}

engine::Routine GameController::FinishRoutine() {
    if (FeedbackTextsCanvas* feedback = FeedbackTextsCanvas::instance.Get())
        feedback->ShowPopUpMsg(true, kPopUpSeconds);
    gameStarted = false;
    // The car is stopped before the wait, so it does not roll on while the result is pending.
    if (TruckScript* playing = truck.Get())
        playing->StopCar(true);
    if (CameraController* cameras = CameraController::instance.Get())
        cameras->EnableCompleteVFX();
    if (Gameplay_UiManager* hud = Hud())
        hud->EnableDriveCanvas(false);
    co_await engine::Seconds{kResultDelay};
    if (UiManager* menu = UiManager::Instance.Get()) {
        // Read again after the wait, because the truck may have gone in the meantime; the result
        // is then 0 damage with the stars that StarsForDamage gives for 0.
        const TruckScript* playing = truck.Get();
        // The cast drops the fraction, so damage of 12.9 is passed on as 12. The stars come from
        // the truck itself, not from this rounded number.
        const int damage = playing != nullptr ? static_cast<int>(playing->GetDamage()) : 0;
        const int stars = playing != nullptr ? playing->GetStars() : StarsForDamage(0);
        menu->LevelCompleted(damage, stars);
    }
}

// Shares its guard with LevelComplete, so whichever is called first decides the level.
// OverloadedFail has to be raised before this call for the failure to be shown as an overload.
void GameController::LevelFailed() {
    if (!gameStarted || _ended)
        return;
    _ended = true;
    AnalyticsManager::TrackLevelFail(LevelNumber());
    StartCoroutine(FailRoutine());
    Miral_HapticFeedBack::StopContinousHaptic();
}

engine::Routine GameController::FailRoutine() {
    // Reads the flag without lowering it, because UILevelFail still needs it to choose its hint
    // when it opens.
    if (UILevelFail::OverloadedFail) {
        if (FeedbackTextsCanvas* feedback = FeedbackTextsCanvas::instance.Get())
            feedback->ShowPopHeavyWeightDelay(kPopUpSeconds);
        // An overloaded failure waits twice, here and again before the result, and the vehicle is
        // stopped between the two; an ordinary one has the second wait alone.
        co_await engine::Seconds{kOverloadWait};
    } else if (FeedbackTextsCanvas* feedback = FeedbackTextsCanvas::instance.Get()) {
        feedback->ShowPopUpMsg(false, kPopUpSeconds);
    }
    gameStarted = false;
    // Stops currentVehicle, where FinishRoutine stops the truck. If it is still unset because the
    // level failed before the drive began, there is nothing to stop.
    if (Vehicle* vehicle = currentVehicle.Get())
        vehicle->StopCar(true);
    if (Gameplay_UiManager* hud = Hud())
        hud->EnableDriveCanvas(false);
    co_await engine::Seconds{kResultDelay};
    // Without a menu the routine ends here and no result screen is requested.
    if (UiManager* menu = UiManager::Instance.Get())
        menu->LevelFailed();
}

void GameController::Reflect(engine::Reflector<GameController>& r) {
    r.Field("gameStarted", &GameController::gameStarted)
        .Field("currentVehicle", &GameController::currentVehicle)
        .Field("crane", &GameController::crane)
        .Field("truck", &GameController::truck)
        .Field("currrentHookCount", &GameController::currrentHookCount)
        .Field("hooksTarget", &GameController::hooksTarget)
        .Field("parkTriggerPoint", &GameController::parkTriggerPoint)
        .Field("_directRopesModule", &GameController::_directRopesModule)
        .Field("_directCraneModule", &GameController::_directCraneModule)
        .Method("StartLevel", &GameController::StartLevel)
        .Method("TruckReadyToLoad", &GameController::TruckReadyToLoad)
        .Method("EnableCameraRotation", &GameController::EnableCameraRotation)
        .Method("InitHooksTarget", &GameController::InitHooksTarget)
        .Method("UpdateHooks", &GameController::UpdateHooks)
        .Method("StartTruckDrive", &GameController::StartTruckDrive)
        .Method("ChangeTruckSide", &GameController::ChangeTruckSide)
        .Method("ChangeGear", &GameController::ChangeGear)
        .Method("EnableCraneControls", &GameController::EnableCraneControls)
        .Method("LevelComplete", &GameController::LevelComplete)
        .Method("LevelFailed", &GameController::LevelFailed);
}

}  // namespace game

CQ_REGISTER_COMPONENT(game::GameController)
