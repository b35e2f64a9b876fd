// CanvasGroup: fades and locks a whole UI subtree. Alpha multiplies every graphic below;
// interactable false makes every selectable below ignore pointers (they still block
// them); blocksRaycasts false lets pointers through to what is under the group (lower UI
// or the world). Groups combine down the hierarchy unless ignoreParentGroups.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"

namespace engine {

class GameObject;

struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

class CanvasGroup final : public Behaviour {
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // STATE below this group, given the state above it.
    GroupState Apply(const GroupState& above) const;

    static void Reflect(Reflector<CanvasGroup>& r) {
        r.Field("alpha", &CanvasGroup::alpha)
            .Field("interactable", &CanvasGroup::interactable)
            .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
            .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    }
};

// The combined state of the groups on OBJECT and above it.
GroupState GroupStateOf(const GameObject& object);
// STATE after the enabled groups on OBJECT itself.
GroupState ApplyGroupsOn(const GameObject& object, GroupState state);

}  // namespace engine
