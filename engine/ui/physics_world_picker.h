// The event system's default world picker: the screen projection's ray (the main camera)
// cast into the physics world; the object of the collider hit gets the pointer events (a
// rope end's collider, say). Triggers count as the physics settings say. Without a
// physics module or a projection nothing in the world is picked.
#pragma once

#include <cstdint>

#include "engine/physics/physics_types.h"
#include "engine/ui/event_system.h"

namespace engine {

class UiSystem;

class PhysicsWorldPicker final : public WorldPicker {
  public:
    explicit PhysicsWorldPicker(UiSystem& ui) : _ui(ui) {}

    float maxDistance = 1000;  // metres
    uint32_t layerMask = kDefaultRaycastLayers;

    bool Pick(glm::vec2 screenPoint, WorldPointerHit* hit) override;

  private:
    UiSystem& _ui;
};

}  // namespace engine
