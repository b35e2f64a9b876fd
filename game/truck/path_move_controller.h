// PathMoveController: the breakable prop. Key Z breaks it: the intact model is hidden, the
// broken one shown and set loose in the world, and each of its pieces is made a physical
// body and kicked up and to the world's left by `jumpForce`.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"

namespace game {

class PathMoveController : public engine::Behaviour {
  public:
    static inline engine::Ref<PathMoveController> instance;

    engine::Ref<engine::Transform> orgPos;       // authored; the prop does not move on a path
    engine::Ref<engine::Transform> destination;  // authored; likewise
    std::vector<engine::Ref<engine::Rigidbody>> jumpBodies;
    engine::Ref<engine::GameObject> ogShip;      // the intact prop
    engine::Ref<engine::GameObject> BrokenShip;  // its broken pieces
    float jumpForce = 0;                         // impulse, N s, each way

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // What key Z does.
    void Break();

    static void Reflect(engine::Reflector<PathMoveController>& r);
};

}  // namespace game
