// Where a finger takes a rope end: the free anchor of the cargo's offered side that is
// nearest to the rope end on the screen of ENGINE's main camera, or null when none is free.
#pragma once

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "game/crane/hook.h"
#include "game/crane/pickable_object.h"
#include "game/crane/rope.h"

namespace gametest {

inline game::Hook* NearestFreeAnchorOnScreen(engine::Engine& engine,
                                             const game::PickableObject& cargo,
                                             const game::Rope& end) {
    const engine::Camera* camera = engine::Camera::Main(engine);
    engine::GameObject* side = cargo.currentRopePlacer.Get();
    if (camera == nullptr || side == nullptr)
        return nullptr;
    const glm::vec3 from = camera->WorldToScreenPoint(end.transform->Position());
    game::Hook* best = nullptr;
    float bestDistance = 1e9f;
    for (game::Hook* anchor : side->GetComponentsInChildren<game::Hook>()) {
        const glm::vec3 at = camera->WorldToScreenPoint(anchor->hookModel->Position());
        const float distance = glm::length(glm::vec2(at - from));
        if (anchor->isEmpty && distance < bestDistance) {
            best = anchor;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace gametest
