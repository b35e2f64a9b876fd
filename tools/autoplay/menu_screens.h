// MenuScreens: the menu's widgets the player looks for, found by their object names under
// the menu canvas "MenuCanvas" as they turn up and then kept, so a look reads references
// and never searches by name. The names are the menu's own: the play screen's classic mode
// card "ClassicCard", the classic list "ClassicLevels" with its cards "MissionCard01".., the
// level-complete screen "LevelComplete" with "ClaimButton" and "MultiplyButton" and its
// new-truck pop-up "NewTruckPopup" with "ClaimNewTruckButton", and the cash balance
// "CashText". A card shows its highlight "SelectLayer" on the next mission and
// "LockedItems" while locked.
#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace engine {
class Engine;
}

namespace autoplay {

class MenuScreens {
  public:
    struct Card {
        int number = 0;  // the mission's number on the card, from 1
        engine::Ref<engine::GameObject> object;
        engine::Ref<engine::GameObject> highlight;  // "SelectLayer"
        engine::Ref<engine::GameObject> lock;       // "LockedItems"
    };

    // Looks for what has not been found yet, at most every half second of NOW.
    void Find(engine::Engine& engine, float now);
    // Every widget and the cards have been found: looks search no more.
    bool AllFound() const;
    // How many of the widgets and cards have been found so far.
    int FoundCount() const;

    engine::GameObject* Canvas() const { return _canvas.Get(); }
    engine::GameObject* ClassicCard() const { return _classicCard.Get(); }
    engine::GameObject* ClassicLevels() const { return _classicLevels.Get(); }
    engine::GameObject* LevelComplete() const { return _levelComplete.Get(); }
    engine::GameObject* ClaimButton() const { return _claimButton.Get(); }
    engine::GameObject* MultiplyButton() const { return _multiplyButton.Get(); }
    engine::GameObject* NewTruckClaim() const { return _newTruckClaim.Get(); }
    engine::GameObject* CashText() const { return _cashText.Get(); }
    // The mission cards, in the list's order; empty until the list was first opened.
    const std::vector<Card>& Cards() const { return _cards; }

  private:
    void FindCards();

    float _lookedAt = -1e9f;
    engine::Ref<engine::GameObject> _canvas;
    engine::Ref<engine::GameObject> _classicCard;
    engine::Ref<engine::GameObject> _classicLevels;
    engine::Ref<engine::GameObject> _levelComplete;
    engine::Ref<engine::GameObject> _claimButton;
    engine::Ref<engine::GameObject> _multiplyButton;
    engine::Ref<engine::GameObject> _newTruckClaim;
    engine::Ref<engine::GameObject> _cashText;
    std::vector<Card> _cards;
};

}  // namespace autoplay
