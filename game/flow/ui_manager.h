// UiManager: the main menu, which takes a level's result over. Declared here with what the
// cargo's ground check calls; the menu itself arrives with the result screens. Until a run
// holds one, `Instance` stays null and the caller's step is skipped.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace game {

class UiManager : public engine::Behaviour {
  public:
    static inline engine::Ref<UiManager> Instance;

    // The level failed: the menu opens the fail screen and unloads the level.
    virtual void LevelFailed() = 0;
};

}  // namespace game
