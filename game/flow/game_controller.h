// GameController: runs one classic level through its phases: waiting for the tap, the crane's
// pick and drop, securing the load, the drive, and the finish or the failure. It switches the
// crane, the truck, the cameras and the HUD at each step, reports to analytics and hands the
// result to the main menu.
//
// A level ends once: the first of the finish and the failure to begin decides it, and every
// later request of either is ignored (a finish during the overload failure's wait included).
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"

namespace game {

class CraneScript;
class PickableObject;
class TruckScript;
class Vehicle;

class GameController : public engine::Behaviour {
  public:
    static constexpr float kStartWait = 0.5f;  // s from the load to the first-level start
    static constexpr float kHintDelay = 0.5f;  // s
    static constexpr float kResultDelay = 1;   // s from the end to the main menu
    static constexpr float kOverloadWait = 1;  // s the overload pop-up shows first
    static constexpr float kPopUpSeconds = 2;

    static inline engine::Ref<GameController> instance;

    bool gameStarted = false;  // between the tap to start and the finish or failure
    engine::Ref<Vehicle> currentVehicle;
    engine::Ref<CraneScript> crane;  // the level's crane
    engine::Ref<TruckScript> truck;  // the level's truck, found when play starts
    int currrentHookCount = 0;
    int hooksTarget = 0;
    engine::Ref<engine::GameObject> parkTriggerPoint;  // the finish area
    bool _directRopesModule = false;
    bool _directCraneModule = true;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void StartLevel();
    // The crane has lifted the cargo: the truck shows where it goes.
    void TruckReadyToLoad();
    // The crane has set the cargo on the truck: the player ties it down.
    void StartSecuringPart(PickableObject* pickableObject);
    // A rope end was tied: the change-side button shows and the truck recounts.
    void EnableCameraRotation();
    void InitHooksTarget(int target);
    void UpdateHooks(int hooks);
    void StartTruckDrive();
    void ChangeTruckSide();
    void ChangeGear();
    // The crane cockpit on or off; the driving controls stay hidden either way.
    void EnableCraneControls(bool value);
    float GetTruckDistanceToFinish() const;
    void LevelComplete();
    void LevelFailed();

    // The level number analytics hears of: the furthest classic mission reached, plus one.
    static int LevelNumber();
    bool HasEnded() const { return _ended; }

    static void Reflect(engine::Reflector<GameController>& r);

  private:
    engine::Routine StartRoutine();
    engine::Routine FinishRoutine();
    engine::Routine FailRoutine();
    void StartFirstLevel();
    void SetHUDForPick();
    void SetHUDForPark();
    void DisableCrane();
    // True once; said once when the level has no truck to play with.
    bool HasTruck(const char* operation);

    bool _ended = false;
    bool _reportedNoTruck = false;
};

// The design event of a phase start with the level number in decimal digits
// ("StartRopePart_LevelNo1").
std::string PhaseEvent(const char* phase, int levelNumber);

}  // namespace game
