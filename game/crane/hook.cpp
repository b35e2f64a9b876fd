// A cargo anchor's circle.
#include "game/crane/hook.h"

#include "engine/core/game_object.h"
#include "engine/core/type_of.h"

namespace game {

void Hook::EnableCircle(bool value) {
    if (engine::Image* image = circle.Get())
        image->gameObject->SetActive(value && isEmpty);
}

}  // namespace game

CQ_REGISTER_COMPONENT(game::Hook)
