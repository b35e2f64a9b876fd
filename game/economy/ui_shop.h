// UIShop: the shop panel. Declared here with what the main menu calls; the shop itself
// arrives with the purchases. Until the menu's `_uiShop` names one, the shop and remove-ads
// buttons say the shop is coming soon.
#pragma once

#include <string>

#include "engine/core/behaviour.h"

namespace game {

class UIShop : public engine::Behaviour {
  public:
    // Opens the shop and plays its content animation TWEENNAME ("SlideComplete",
    // "SlideToCash").
    virtual void OpenShop(const std::string& tweenName) = 0;
    // Shows the remove-ads offer unless adverts are already removed.
    virtual void OpenNoAdsBundles() = 0;
};

}  // namespace game
