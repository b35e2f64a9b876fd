// BonusLevelController: the bonus cash level. Declared here with what its finish trigger
// calls and the HUD reads; the level itself arrives with the bonus mode.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace game {

class TruckScript;

class BonusLevelController : public engine::Behaviour {
  public:
    static inline engine::Ref<BonusLevelController> instance;

    engine::Ref<TruckScript> currentTruck;  // the player's truck, for the HUD's boosts

    // Straight-line distance from the player's truck to the finish (the HUD's distance bar).
    virtual float GetTruckDistanceToFinish() const = 0;

    virtual void CompleteBonusLevel() = 0;
};

}  // namespace game
