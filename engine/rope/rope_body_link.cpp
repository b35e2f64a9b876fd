// Holding a linked object within reach of a rope.
#include "engine/rope/rope_body_link.h"

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"

namespace engine {

void RopeBodyLink::Awake() {
    _body = GetComponent<Rigidbody>();
}

// The body may be added after the link (the cargo gets its body when it lands on the truck).
Rigidbody* RopeBodyLink::Body() {
    if (!_body) {
        _body = GetComponent<Rigidbody>();
    }
    return _body.Get();
}

bool RopeBodyLink::Constrain(glm::vec3 attachPoint, glm::vec3 anchor, float maxDistance) {
    Rigidbody* body = Body();
    if (body != nullptr && body->isKinematic) {
        return false;  // moved by its own code; the rope follows it
    }
    const glm::vec3 away = attachPoint - anchor;
    const float distance = glm::length(away);
    if (distance <= maxDistance || distance < 1e-6f) {
        return false;
    }
    // Move the whole object so the attach point comes back onto the rope's reach; the
    // physics picks the move up before its next step.
    const glm::vec3 correction = away * (maxDistance / distance - 1.0f);
    transform->SetPosition(transform->Position() + correction);
    if (body != nullptr) {
        const glm::vec3 direction = away / distance;
        const glm::vec3 velocity = body->Velocity();
        const float outward = glm::dot(velocity, direction);
        if (outward > 0) {
            body->SetVelocity(velocity - direction * outward);
        }
    }
    return true;
}

}  // namespace engine

CQ_REGISTER_COMPONENT(engine::RopeBodyLink)
