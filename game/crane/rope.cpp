// A securing rope end's ring.
#include "game/crane/rope.h"

#include "engine/core/game_object.h"
#include "engine/core/type_of.h"
#include "game/crane/hook.h"

namespace game {

void Rope::EnableCircle(bool value) {
    if (engine::Image* ring = ringInCanvas.Get())
        ring->gameObject->SetActive(value && !isAttached);
}

void Rope::Reflect(engine::Reflector<Rope>& r) {
    r.Field("isAttached", &Rope::isAttached)
        .Field("dragHandle", &Rope::dragHandle)
        .Field("rope", &Rope::rope)
        .Field("isHit", &Rope::isHit)
        .Field("currentHook", &Rope::currentHook)
        .Field("maxDistance", &Rope::maxDistance)
        .Field("ringInCanvas", &Rope::ringInCanvas)
        .Method("EnableCircle", &Rope::EnableCircle);
}

}  // namespace game

CQ_REGISTER_COMPONENT(game::Rope)
