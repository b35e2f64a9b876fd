// UIMissionCard: one classic mission on the play screen's scrolling list: its number,
// reward, stars and lock. A tap on an unlocked card starts its mission through the main
// menu; taps are ignored while the list plays its unlock run (UIModeSelection::BlockClick).
// Everything that looks a child up by name happens once, in Init.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "game/data/mission.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class UIMissionCard : public engine::Behaviour {
  public:
    static constexpr int kStarCount = 3;
    static constexpr const char* kUnlockAnimationId = "CardUnlocked";

    int cardID = 0;  // the mission's number (index), from 0
    engine::Ref<engine::GameObject> unlockedItems;
    engine::Ref<engine::GameObject> lockedItems;
    engine::Ref<engine::GameObject> selectLayer;  // the highlight
    engine::Ref<engine::GameObject> stars;        // holds "fill1".."fill3", the filled stars
    engine::Ref<engine::Text> missionNoText;
    engine::Ref<engine::Text> rewardCashText;
    engine::Ref<engine::Image> buttonIcon;
    engine::Ref<engine::Image> lockIcon;
    engine::Ref<engine::Button> playButton;  // the card's own button
    Mission _mission;

    void OnDestroy() override;

    // Sets the card up for mission NO (mission 0 is unlocked in the progress store here).
    void Init(int no, const Mission& mission);
    // Shows the stored stars of a mission played at least once, none otherwise.
    void UpdateInfo();
    void SelectCard();
    void UnselectCard();
    // Unlocks the mission if it is not yet, highlights the card and plays its reveal.
    void UnlockAnimation();
    // The card's tap.
    void OnPlayButtonPressed();

    bool Unlocked() const;
    bool Selected() const;

    static void Reflect(engine::Reflector<UIMissionCard>& r);

  private:
    engine::Button* OwnButton();
    void ShowLockState(bool unlocked);
    void FindStarFills();

    int _tapListener = 0;
    engine::Ref<engine::Button> _tapButton;
    engine::Ref<engine::GameObject> _starFills[kStarCount];
};

}  // namespace game
