// UILevelFail: the level-fail screen of the main menu. It shows the hint for an ordinary
// failure or for an overloaded truck, retry, and home once the player has completed a
// level. The truck raises `OverloadedFail` when the level fails overloaded; the screen
// clears it when it shows that hint, so the hint shows once per overload failure.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"

namespace game {

class UILevelFail : public engine::Behaviour {
  public:
    static inline bool OverloadedFail = false;

    engine::Ref<engine::GameObject> homeBtn;
    engine::Ref<engine::GameObject> normalFailHint;
    engine::Ref<engine::GameObject> overloadedFailHint;

    void OnEnable() override;

    void OnRetry();
    void OnHome();

    static void Reflect(engine::Reflector<UILevelFail>& r);

  private:
    // With a menu its transition hides the screen; a level run alone has none to do it.
    void CloseWithoutMenu();
};

}  // namespace game
