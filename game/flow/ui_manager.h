// UiManager: the main menu, which takes a level's result over. Declared here with what the
// cargo's ground check and the level controller call; the menu itself arrives with the result
// screens. Until a run holds one, `Instance` stays null and the caller's step is skipped.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace game {

class UiManager : public engine::Behaviour {
  public:
    static inline engine::Ref<UiManager> Instance;

    // The level failed: the menu opens the fail screen and unloads the level.
    virtual void LevelFailed() = 0;
    // The level was finished with DAMAGE (whole) and STARS: the menu records it and opens the
    // complete screen.
    virtual void LevelCompleted(int damage, int stars) = 0;
};

}  // namespace game
