// Gameplay_UiManager: the HUD of a playable scene. Declared here with what the truck, its
// steering guide, the rope ends and the level controller use; the HUD itself arrives with the
// classic level. Until a scene holds one, `Instance` stays null and callers skip their HUD step.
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
    // Play has started: tap-to-start hidden, restart and skip shown.
    virtual void StartLevel() = 0;
    virtual void EnableDriveCanvas(bool value) = 0;
    virtual void EnableChangeCameraButton(bool value) = 0;
    virtual void EnableDriveButton(bool value) = 0;
    // The hook counter reads HOOKS/TARGET.
    virtual void UpdateHookUI(int hooks, int target) = 0;
};

}  // namespace game
