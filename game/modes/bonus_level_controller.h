// BonusLevelController: the bonus cash level. Declared here with what its finish trigger
// calls; the level itself arrives with the bonus mode.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace game {

class BonusLevelController : public engine::Behaviour {
  public:
    static inline engine::Ref<BonusLevelController> instance;

    virtual void CompleteBonusLevel() = 0;
};

}  // namespace game
