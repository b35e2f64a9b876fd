// UILevelFail: the level-fail screen. Declared here with the overload flag the truck raises;
// the screen itself arrives with the result screens, which read and clear the flag.
#pragma once

#include "engine/core/behaviour.h"

namespace game {

class UILevelFail : public engine::Behaviour {
  public:
    static inline bool OverloadedFail = false;
};

}  // namespace game
