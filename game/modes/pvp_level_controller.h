// PvPLevelController: the race against the computer truck. Declared here with what its
// finish trigger and the trucks call; the race itself arrives with the race mode.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace game {

class PvPLevelController : public engine::Behaviour {
  public:
    static inline engine::Ref<PvPLevelController> instance;

    virtual void CompletePvPLevel() = 0;
    virtual void LevelFailed() = 0;
};

}  // namespace game
