// PickableModel: marks the cargo's model. A vehicle's hits against an object carrying it
// never count as damage: the cargo riding on the truck touches it all the time.
//
// It is also the cargo's ground check: the cargo touching an object tagged "Ground" fails the
// level through the main menu. It reports once, and not once the level has ended (a level
// controller that is no longer playing): a cargo rolling on after a blast or after the finish
// fails nothing further.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"

namespace game {

class PickableModel : public engine::Behaviour {
  public:
    void OnCollisionEnter(const engine::Collision& collision) override;

    // True once the ground check has reported.
    bool HasTouchedGround() const { return _touchedGround; }

    static void Reflect(engine::Reflector<PickableModel>&) {}

  private:
    bool _touchedGround = false;
};

}  // namespace game
