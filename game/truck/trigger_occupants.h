// TriggerOccupants: who is inside a trigger area, kept by the colliders of theirs that
// overlap it. A truck touches an area with several colliders (frame, cab, bed, wheels), so
// "the truck arrived" is its first collider coming in, and "it left" its last one going;
// entering again after leaving is a new arrival.
//
// The physics world ends the pairs of a collider switched off or removed without an exit,
// so each entry keeps the shape it came in with, and an entry whose collider no longer has
// that shape is dropped as gone. Nothing is allocated once the list has grown to the most
// colliders seen inside at once.
#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_types.h"

namespace game {

class TriggerOccupants {
  public:
    // COLLIDER of OWNER came in. True when OWNER was not inside before.
    bool Enter(engine::GameObject& owner, engine::Collider& collider);
    // COLLIDER went out. Its owner when that was the owner's last collider inside, else null
    // (also for a collider that was never noted).
    engine::GameObject* Exit(engine::Collider& collider);
    bool Contains(const engine::GameObject& owner) const;
    bool Empty() const { return _inside.empty(); }
    // The owner that has been inside longest, or null.
    engine::GameObject* First() const { return _inside.empty() ? nullptr : _inside[0].owner.Get(); }
    void Reserve(size_t colliders) { _inside.reserve(colliders); }
    // Drops the colliders that went without an exit; true when there were any.
    bool DropGone();

  private:
    struct Inside {
        engine::Ref<engine::GameObject> owner;
        engine::Ref<engine::Collider> collider;
        engine::ShapeId shape;
    };
    static bool IsGone(const Inside& entry);
    bool HasOwner(const engine::GameObject* owner) const;

    std::vector<Inside> _inside;  // one entry per collider, in the order they came
};

}  // namespace game
