// Holding a linked object within reach of a rope.
#include "engine/rope/rope_body_link.h"

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace engine {

bool RopeBodyLink::Constrain(glm::vec3 attachPoint, glm::vec3 anchor, float maxDistance) {
    const glm::vec3 away = attachPoint - anchor;
    const float distance = glm::length(away);
    if (distance <= maxDistance || distance < 1e-6f) {
        return false;
    }
    // Move the whole object so the attach point comes back onto the rope's reach.
    const glm::vec3 correction = away * (maxDistance / distance - 1.0f);
    transform->SetPosition(transform->Position() + correction);
    return true;
}

}  // namespace engine

CQ_REGISTER_COMPONENT(engine::RopeBodyLink)
