// SlowmoToggler: the developer's slow-motion switch. Slow motion runs game time at a
// quarter speed; waits in real time (UI fades, advert countdowns) are not slowed.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"

namespace game {

class SlowmoToggler : public engine::Behaviour {
  public:
    static constexpr float kSlowScale = 0.25f;

    void Slowmo(bool slowmo);

    static void Reflect(engine::Reflector<SlowmoToggler>& r) {
        r.Method("Slowmo", &SlowmoToggler::Slowmo);
    }
};

}  // namespace game
