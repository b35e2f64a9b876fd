// WorkerController: a worker figure that gives way to the truck. The first time a collider
// of a truck enters its trigger it stops being a moving body (the nearest Rigidbody up from
// its object is destroyed), stops its animation (the nearest Animator is switched off) and
// removes itself. Its colliders stay, so a truck that still touches the worker fails the
// level through the truck's own worker hit.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"

namespace engine {
class Collider;
}

namespace game {

class WorkerController : public engine::Behaviour {
  public:
    void OnTriggerEnter(engine::Collider* other) override;

    static void Reflect(engine::Reflector<WorkerController>&) {}

  private:
    bool _gaveWay = false;  // several colliders of one truck can enter in one step
};

}  // namespace game
