// Gameplay_UiManager: the HUD of a playable scene. Declared here with what the truck, its
// steering guide and the rope ends use; the HUD itself arrives with the classic level. Until a
// scene holds one, `Instance` stays null and callers skip their HUD step.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace game {

class Gameplay_UiManager : public engine::Behaviour {
  public:
    static inline engine::Ref<Gameplay_UiManager> Instance;

    engine::Ref<engine::Transform> driveUiSteeringWheel;  // the on-screen wheel's picture

    virtual void EnableRedLayer(bool value) = 0;
    virtual void UpdateHealthBar(float healthValue) = 0;
    // The burst over the hook counter when a rope end is tied.
    virtual void PlayHookParticle() = 0;
};

}  // namespace game
