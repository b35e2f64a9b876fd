// GameController: the controller of a classic level. Declared here with the operations the
// truck and the driving controls call; the controller itself arrives with the classic level.
// Until a level holds one, `instance` stays null and every caller's step is skipped.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace game {

class GameController : public engine::Behaviour {
  public:
    static inline engine::Ref<GameController> instance;

    virtual void LevelComplete() = 0;
    virtual void LevelFailed() = 0;
    virtual void InitHooksTarget(int target) = 0;
    virtual void UpdateHooks(int attached) = 0;
    virtual void ChangeGear() = 0;
};

}  // namespace game
