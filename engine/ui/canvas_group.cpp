// Canvas groups: combining alpha, interactable and blocksRaycasts down the hierarchy.
#include "engine/ui/canvas_group.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/type_of.h"

namespace engine {

CQ_REGISTER_COMPONENT(CanvasGroup)

GroupState CanvasGroup::Apply(const GroupState& above) const {
    GroupState start = ignoreParentGroups ? GroupState{} : above;
    return {start.alpha * std::clamp(alpha, 0.0f, 1.0f), start.interactable && interactable,
            start.blocksRaycasts && blocksRaycasts};
}

GroupState ApplyGroupsOn(const GameObject& object, GroupState state) {
    // The group is a final type: a pointer compare finds it, where a cast search on every
    // component of every ancestor was a good part of each button's per-frame tint check.
    const TypeInfo* groupType = &TypeOf<CanvasGroup>();
    for (const auto& component : object.Components()) {
        if (&component->Type() != groupType)
            continue;
        const auto* group = static_cast<const CanvasGroup*>(component.get());
        if (group->IsActiveAndEnabled())
            state = group->Apply(state);
    }
    return state;
}

GroupState GroupStateOf(const GameObject& object) {
    // Walk to the top, then apply downwards; the depth is small.
    const GameObject* chain[64];
    int count = 0;
    for (const GameObject* node = &object; node != nullptr && count < 64; node = node->Parent())
        chain[count++] = node;
    GroupState state;
    for (int i = count - 1; i >= 0; --i)
        state = ApplyGroupsOn(*chain[i], state);
    return state;
}

}  // namespace engine
