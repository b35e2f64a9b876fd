// Gathering the switched-off children under "AllChild".
#include "game/crane/childenable.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/type_of.h"

namespace game {

// Walks the children by index and moves each inactive one over as it is met, which keeps their
// order.
engine::GameObject* CHILDENABLE::CheckChilds() {
    engine::Scene* scene = gameObject->GetScene();
    if (scene == nullptr) {
        Debug::LogError("CHILDENABLE on '" + gameObject->Path() +
                        "' is in no scene, so there is nowhere to put \"AllChild\"");
        return nullptr;
    }
    // Made before any child is looked at, so each call adds another "AllChild", even an empty one.
    engine::GameObject* allChild = GetEngine().CreateGameObject("AllChild", *scene);
    int index = 0;
    while (index < transform->ChildCount()) {
        engine::Transform* child = transform->GetChild(index);
        // The index advances only past a child that stays: with B off in A, B, C, moving B puts C
        // at index 1.
        if (child->gameObject->ActiveSelf())
            ++index;
        else
            child->SetParent(allChild->transform);  // the next child moves into its place
    }
    return allChild;
}

}  // namespace game

CQ_REGISTER_COMPONENT(game::CHILDENABLE)
