// NewItemUnlocked: the next-truck progress panel of the level-complete screen (a bar that
// fills by one step per completed mission and unlocks the next truck when full). Declared
// here with what the level-complete screen calls; the panel itself arrives with the garage.
// The screen reaches it through its `_newItemUnlocked` reference and skips it while unset.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"

namespace game {

class NewItemUnlocked : public engine::Behaviour {
  public:
    // Prepares the panel for one level completion with the truck icon names in unlock
    // order; BARPROGRESS runs once when the bar (and any unlock celebration) is done. True
    // when every truck is already unlocked: no bar sequence follows then.
    virtual bool Init(const std::vector<std::string>& allIcons,
                      std::function<void()> barProgress) = 0;
    // Runs the bar fill, then the remembered BARPROGRESS.
    virtual void MoveBar() = 0;
    // After the reward is credited: shows the new-truck pop-up and calls CLAIMCOMPLETE when
    // it is claimed, or calls CLAIMCOMPLETE at once when no truck was unlocked.
    virtual void ShowUnlockItemPanel(std::function<void()> claimComplete) = 0;
};

}  // namespace game
