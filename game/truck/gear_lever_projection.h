// GearLeverProjection: the game's side of the on-screen gear lever. Each gear change the
// lever applies asks the level controller to swap the truck's drive-direction projection
// (front or rear), so the ground shows which way the truck will move. Without a level
// controller (the garage, a showcase) it does nothing.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"
#include "engine/ui/driving_controls.h"

namespace game {

class GearLeverProjection : public engine::Behaviour {
  public:
    engine::Ref<engine::GearLever> lever;  // default: the lever on this object

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(engine::Reflector<GearLeverProjection>& r) {
        r.Field("lever", &GearLeverProjection::lever);
    }

  private:
    int _listener = -1;
};

}  // namespace game
