// GameController: the controller of a classic level. Declared here with the operations the
// truck, the crane, the cargo and the driving controls call; the controller itself arrives
// with the classic level. Until a level holds one, `instance` stays null and every caller's
// step is skipped.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace game {

class CraneScript;
class PickableObject;
class TruckScript;

class GameController : public engine::Behaviour {
  public:
    static inline engine::Ref<GameController> instance;

    bool gameStarted = false;        // between the tap to start and the finish or failure
    engine::Ref<CraneScript> crane;  // the level's crane
    engine::Ref<TruckScript> truck;  // the level's truck, found when play starts

    virtual void LevelComplete() = 0;
    virtual void LevelFailed() = 0;
    virtual void InitHooksTarget(int target) = 0;
    virtual void UpdateHooks(int attached) = 0;
    virtual void ChangeGear() = 0;
    // The crane has lifted the cargo: the truck shows where it goes.
    virtual void TruckReadyToLoad() = 0;
    // The crane has set the cargo on the truck: the player ties it down.
    virtual void StartSecuringPart(PickableObject* pickableObject) = 0;
    // A rope end was tied: the change-side button shows and the truck recounts.
    virtual void EnableCameraRotation() = 0;
    // The crane cockpit on or off; the driving controls stay hidden either way.
    virtual void EnableCraneControls(bool value) = 0;
};

}  // namespace game
