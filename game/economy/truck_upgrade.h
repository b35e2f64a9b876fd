// TruckUpgrade: the truck's upgrades (top speed, steering, durability, the golden look).
// Declared here with what the HUD's golden-truck reward calls; the upgrades themselves arrive
// with the garage. Until a truck carries one, GetComponent finds none and the step is skipped.
#pragma once

#include "engine/core/behaviour.h"

namespace game {

class TruckUpgrade : public engine::Behaviour {
  public:
    // The golden look and doubled top speed, for the level being played only.
    virtual void EnableGoldenForLevel() = 0;
};

}  // namespace game
