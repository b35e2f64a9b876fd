// UIModeCard: one card of the play screen's mode panel (classic, race, bonus, coming soon).
// It shows the player's progress in its mode and, while locked, how many classic missions
// unlock it. A tap on an unlocked card runs its play action with the card's id; a locked
// card only answers with the click sound, and the coming-soon card takes no taps at all.
#pragma once

#include <functional>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class UIModeCard : public engine::Behaviour {
  public:
    bool comingSoon = false;
    engine::Ref<engine::Text> _levelInfoText;      // "completed/total"
    engine::Ref<engine::Text> _unlockInfoText;     // the unlock rule
    engine::Ref<engine::Image> _levelsInfoSlider;  // fill = completed / total
    engine::Ref<engine::GameObject> lockedImage;   // shown while locked
    engine::Ref<engine::GameObject> comingSoonLayer;
    int cardID = 0;                          // the mode's index on the play screen
    engine::Ref<engine::Button> playButton;  // the card's own button
    int _unlockTargetLevel = 0;
    int _totalLevels = 0;
    int _completedLevel = 0;
    bool _unlocked = false;
    engine::Event<int> _onPlayAction;  // raised with cardID by a tap on an unlocked card

    void Start() override;
    void OnDestroy() override;

    // Sets a playable card up: its id, counts, lock state and the action its tap runs.
    void Init(int id, int completeLevels, int totalLevels, int unlockTargetLevel,
              bool unlockConditionMeet, std::function<void(int)> playAction);
    // Sets the coming-soon card up: no taps, no lock, the coming-soon layer when SOON.
    void Init(bool soon);
    // The card's tap: the click sound, then the play action if the card is unlocked.
    void OnPlayButtonPressed();

    bool Unlocked() const { return _unlocked; }

    static void Reflect(engine::Reflector<UIModeCard>& r);

  private:
    engine::Button* OwnButton();
    // Switches the card's button image on (and taps to it) or off.
    void SetButtonLive(bool live);

    int _tapListener = 0;  // the play handler on playButton's taps, 0 before Start
    engine::Ref<engine::Button> _tapButton;
};

}  // namespace game
