// UiManager: the main menu, which takes a level's result over. Declared here with what the
// cargo's ground check, the level controller and the HUD call; the menu itself arrives with
// the result screens. Until a run holds one, `Instance` stays null and the caller's step is
// skipped. UiLoadingRounded, the short transition that covers each scene change, comes with it.
#pragma once

#include <functional>
#include <string>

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
    // Reloads the level SCENENAME behind the transition.
    virtual void RestartGameplay(const std::string& sceneName) = 0;
    // Leaves the playable scene SCENENAME for the menu behind the transition.
    virtual void GotoMainMapScene(const std::string& sceneName) = 0;
    // The level-complete screen has paid out: back to the menu behind the transition.
    virtual void GotoMainAfterLevelCompleteScreen() = 0;
    // A mission card's play: mission MISSIONNO (from 0) behind the transition.
    virtual void StartClassicMission(int missionNo) = 0;
    // The bonus and race mode cards.
    virtual void GoToBonusLevel() = 0;
    virtual void GoToPvPLevel() = 0;
};

// The transition screen: while it exists the menu moves between scenes behind it; a level run
// on its own has none.
class UiLoadingRounded : public engine::Behaviour {
  public:
    static inline engine::Ref<UiLoadingRounded> Instance;

    virtual void StartLoading(std::function<void()> inComplete, std::function<void()> outComplete,
                              float delayInOut, float inTime, float outTime) = 0;
};

}  // namespace game
