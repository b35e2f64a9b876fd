// The component T of the vehicle a collider belongs to: on the collider's own object, or on
// the object of the body it is part of (a truck's cab, bed and wheel colliders sit on child
// objects of the body that carries the truck's script).
#pragma once

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace game {

template <class T>
T* VehicleOf(const engine::Collider& collider) {
    if (T* own = collider.gameObject->GetComponent<T>())
        return own;
    const engine::Rigidbody* body = collider.AttachedRigidbody();
    return body != nullptr && body->gameObject != collider.gameObject
               ? body->gameObject->GetComponent<T>()
               : nullptr;
}

}  // namespace game
