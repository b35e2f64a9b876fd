// Length cursor: forwards lengths to its rope.
#include "engine/rope/rope_cursor.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/rope/verlet_rope.h"

namespace engine {

// Passes a requested length to the rope named in the field, or to one found on the same object at
// wake-up.
void RopeCursor::Reflect(Reflector<RopeCursor>& r) {
    r.Field("rope", &RopeCursor::rope).Method("ChangeLength", &RopeCursor::ChangeLength);
}

void RopeCursor::Awake() {
    if (!rope) {
        rope = GetComponent<VerletRope>();
    }
}

void RopeCursor::ChangeLength(float length) {
    VerletRope* target = rope.Get();
    if (target == nullptr) {
        Debug::LogError(
            Format("RopeCursor on '{0}' has no rope: set its rope field or put it "
                   "on the rope's object",
                   gameObject->Path()));
        return;
    }
    // The result is dropped: the rope logs a bad length itself, but ignores the call silently
    // while its solver is unbuilt.
    target->SetRestLength(length);
}

}  // namespace engine

CQ_REGISTER_COMPONENT(engine::RopeCursor)
