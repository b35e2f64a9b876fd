// TruckLevelDetail: a truck's securing set-up, authored on each truck: the securing level
// object (its rope ends are found among its children), one camera per truck side, the rope
// ends of each side with the objects that show them, and the drop area for the crane.
#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/reflection.h"
#include "game/crane/object_drop_area_script.h"
#include "game/crane/rope.h"

namespace game {

struct TruckLevelDetail {
    engine::Ref<engine::GameObject> level;
    std::vector<engine::Ref<engine::GameObject>> sideCameras;  // index 0 and 1
    engine::Ref<engine::GameObject> ropeHooksLeftParent;
    std::vector<engine::Ref<Rope>> ropeHooksLeft;
    engine::Ref<engine::GameObject> ropeHooksRightParent;
    std::vector<engine::Ref<Rope>> ropeHooksRight;
    engine::Ref<ObjectDropAreaScript> objectDropArea;

    static void Reflect(engine::Reflector<TruckLevelDetail>& r) {
        r.Field("level", &TruckLevelDetail::level)
            .Field("sideCameras", &TruckLevelDetail::sideCameras)
            .Field("ropeHooksLeftParent", &TruckLevelDetail::ropeHooksLeftParent)
            .Field("ropeHooksLeft", &TruckLevelDetail::ropeHooksLeft)
            .Field("ropeHooksRightParent", &TruckLevelDetail::ropeHooksRightParent)
            .Field("ropeHooksRight", &TruckLevelDetail::ropeHooksRight)
            .Field("objectDropArea", &TruckLevelDetail::objectDropArea);
    }
};

}  // namespace game
