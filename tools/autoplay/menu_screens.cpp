// Finding the menu's widgets by name, once each.
#include "tools/autoplay/menu_screens.h"

#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "tools/autoplay/eyes.h"

namespace autoplay {

namespace {

// Fills a set of references to the menu's widgets by name searches, with at least half a second
// between passes, until AllFound holds. A pass goes from parent to child: the canvas, the widgets
// below it, the buttons below the level-complete screen, and last the mission cards. Where a
// parent has not turned up, its children wait for a later pass. References already held are not
// searched for again.
constexpr float kFindSeconds = 0.5f;
constexpr std::string_view kCardName = "MissionCard";

void FindOnce(engine::Ref<engine::GameObject>& ref, engine::GameObject* root,
              std::string_view name) {
    if (!ref)
        ref = Eyes::FindBelow(root, name);
}

// The number of a card named "MissionCardNN", or 0.
int CardNumber(const std::string& name) {
    // The name must go on past the prefix, so a bare "MissionCard" gives 0, which CollectCards
    // takes as not a card.
    if (name.size() <= kCardName.size() || name.compare(0, kCardName.size(), kCardName) != 0)
        return 0;
    int number = 0;
    for (size_t i = kCardName.size(); i < name.size(); ++i) {
        // The size is tested before the digit is added, so the number stays at or below 1000009
        // and cannot overflow an int. "MissionCard07" gives 7, "MissionCard7b" gives 0.
        if (name[i] < '0' || name[i] > '9' || number > 100000)
            return 0;
        number = number * 10 + (name[i] - '0');
    }
    return number;
}

void CollectCards(engine::GameObject* object, std::vector<MenuScreens::Card>& cards) {
    if (const int number = CardNumber(object->Name()); number > 0) {
        cards.push_back({number, object, Eyes::FindBelow(object, "SelectLayer"),
                         Eyes::FindBelow(object, "LockedItems")});
        // The search stops at a card, so nothing inside one can be listed as a second card.
        return;
    }
    const engine::Transform* transform = object->transform;
    for (int i = 0; i < transform->ChildCount(); ++i)
        CollectCards(transform->GetChild(i)->gameObject, cards);
}

}  // namespace

bool MenuScreens::AllFound() const {
    return _canvas && _classicCard && _classicLevels && _levelComplete && _claimButton &&
           _multiplyButton && _newTruckClaim && _cashText && !_cards.empty();
}

int MenuScreens::FoundCount() const {
    int found = static_cast<int>(_cards.size());
    for (const engine::Ref<engine::GameObject>* widget :
         {&_canvas, &_classicCard, &_classicLevels, &_levelComplete, &_claimButton,
          &_multiplyButton, &_cashText})
        found += *widget ? 1 : 0;
    return found;
}

void MenuScreens::Find(engine::Engine& engine, float now) {
    // The last look starts far in the past, so the first call searches at once.
    if (AllFound() || now - _lookedAt < kFindSeconds)
        return;
    _lookedAt = now;
    if (!_canvas)
        _canvas = Eyes::FindRoot(engine, "MenuCanvas");
    engine::GameObject* canvas = _canvas.Get();
    if (canvas == nullptr)
        return;
    FindOnce(_classicCard, canvas, "ClassicCard");
    FindOnce(_classicLevels, canvas, "ClassicLevels");
    FindOnce(_levelComplete, canvas, "LevelComplete");
    FindOnce(_cashText, canvas, "CashText");
    if (engine::GameObject* screen = _levelComplete.Get()) {
        FindOnce(_claimButton, screen, "ClaimButton");
        FindOnce(_multiplyButton, screen, "MultiplyButton");
        FindOnce(_newTruckClaim, screen, "ClaimNewTruckButton");
    }
    FindCards();
}

void MenuScreens::FindCards() {
    // The cards are made when the list first opens, and then kept for the menu's life.
    engine::GameObject* list = _classicLevels.Get();
    if (!_cards.empty() || list == nullptr || !Eyes::Shown(list))
        return;
    CollectCards(list, _cards);
}

}  // namespace autoplay
