// PvPLevelController: the race against the computer truck. Declared here with what its
// finish trigger and the trucks call and the HUD reads; the race itself arrives with the race mode.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace game {

class TruckScript;

class PvPLevelController : public engine::Behaviour {
  public:
    static inline engine::Ref<PvPLevelController> instance;

    engine::Ref<TruckScript> currentTruck;  // the player's truck, for the HUD's boosts

    // Straight-line distance from the player's truck to the finish (the HUD's distance bar).
    virtual float GetTruckDistanceToFinish() const = 0;

    virtual void CompletePvPLevel() = 0;
    virtual void LevelFailed() = 0;
};

}  // namespace game
