// Rope: one securing rope end on the truck, dragged by the player onto a cargo anchor. The
// truck offers a side's free rope ends (their colliders take touches, their rings show) and
// counts the attached ones; at the drive start it binds every rope's far end to the cargo.
// The ring is a label over the rope end that tracks it on screen.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"
#include "engine/rope/verlet_rope.h"
#include "engine/ui/image.h"
#include "engine/ui/touch_drag.h"

namespace game {

class Hook;

class Rope : public engine::Behaviour {
  public:
    bool isAttached = false;
    engine::Ref<engine::TouchDrag> dragHandle;
    engine::Ref<engine::VerletRope> rope;
    glm::vec3 _startPos{0};
    bool isHit = false;
    engine::Ref<Hook> currentHook;
    float maxDistance = 5;
    engine::Ref<engine::Image> ringInCanvas;
    std::vector<engine::Ref<Hook>> allHooks;

    // Shows the ring exactly when VALUE is true and the rope end is not attached.
    void EnableCircle(bool value);

    static void Reflect(engine::Reflector<Rope>& r);
};

}  // namespace game
