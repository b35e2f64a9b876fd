// CustomisationController: the customisation screen of the garage (skins and wheels for the
// shown truck). Declared here with what the garage calls; the screen itself arrives with the
// inventory. Until the garage object carries one, the garage finds none and skips each call.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace game {

class TruckUpgrade;

class CustomisationController : public engine::Behaviour {
  public:
    static inline engine::Ref<CustomisationController> Instance;

    // Opens the screen for the garage's normal play.
    virtual void Init() = 0;
    // The garage shows TRUCK (never null): the screen's choices apply to it.
    virtual void UpdateTruck(TruckUpgrade* truck) = 0;
    // Shows or hides the screen's interface.
    virtual void ShowCustomiseUi(bool value) = 0;
};

}  // namespace game
