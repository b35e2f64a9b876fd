// The drop area's outline colours.
#include "game/crane/object_drop_area_script.h"

#include "engine/core/type_of.h"

namespace game {

// Each method recolours the linked image at full opacity and does nothing when box has no image.
void ObjectDropAreaScript::TurnBoxGreen() {
    if (engine::Image* image = box.Get())
        image->color = {0, 1, 0, 1};
}

void ObjectDropAreaScript::TurnBoxWhite() {
    if (engine::Image* image = box.Get())
        image->color = {1, 1, 1, 1};
}

}  // namespace game

CQ_REGISTER_COMPONENT(game::ObjectDropAreaScript)
