// GarageController: the truck showcase of the garage scene. Declared here with what the main
// menu calls; the garage itself arrives with its own screens. Until a run holds one,
// `Instance` stays null and the menu shows the mode selection where it would open the garage.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace game {

class GarageController : public engine::Behaviour {
  public:
    static inline engine::Ref<GarageController> Instance;

    // Opens the garage: the welcome of a new player, or the showcase.
    virtual void Init() = 0;
};

}  // namespace game
