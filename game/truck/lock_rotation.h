// LockRotation: holds its object at one fixed world rotation, (90, 0, 90) degrees, whatever
// its parent does: a ground projection or a flat marker carried by a turning truck.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"

namespace game {

class LockRotation : public engine::Behaviour {
  public:
    static constexpr float kPitch = 90, kYaw = 0, kRoll = 90;

    void Update() override;

    static void Reflect(engine::Reflector<LockRotation>&) {}
};

}  // namespace game
