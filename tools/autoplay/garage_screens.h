// GarageScreens: the garage's welcome as the menu player sees it, found by object names
// under the garage canvas "GarageCanvas": the first-truck panel's "BuyButton", the
// truck-cleaning panel's "CleanButton", the play panel's "PlayButton" and the
// "CleaningLoadingPanel" shown while the truck is cleaned. The garage scene is loaded again
// after every level, so a canvas that is gone is looked for again (at most every half second)
// and its widgets with it; a look reads references and never searches by name otherwise.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace engine {
class Engine;
}

namespace autoplay {

class GarageScreens {
  public:
    void Find(engine::Engine& engine, float now);

    engine::GameObject* BuyButton() const { return _buyButton.Get(); }
    engine::GameObject* CleanButton() const { return _cleanButton.Get(); }
    engine::GameObject* PlayButton() const { return _playButton.Get(); }
    // A step of the welcome is on screen (one of its panels, or the cleaning under way).
    bool WelcomeShown() const;

  private:
    float _lookedAt = -1e9f;
    engine::Ref<engine::GameObject> _canvas;
    engine::Ref<engine::GameObject> _buyButton;
    engine::Ref<engine::GameObject> _cleanButton;
    engine::Ref<engine::GameObject> _playButton;
    engine::Ref<engine::GameObject> _cleaning;
};

}  // namespace autoplay
