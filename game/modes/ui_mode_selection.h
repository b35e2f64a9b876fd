// UIModeSelection: the main menu's play screen. It first shows the four mode cards
// (classic, race, bonus, coming soon) with their progress and unlock rules; the classic
// card opens the scrolling list of mission cards, built once from the designer data,
// scrolled to the next mission, which is revealed with a short run of highlights when it
// was just unlocked. Race and bonus go through the main menu when there is one.
//
// Two statics live for the whole run and are cleared through the run's reset hook:
// NewClassicMissionAnimation (raised by the progress store when a completed mission
// unlocks the next one, consumed by the next opening of the list) and BlockClick (set
// while the unlock run plays; mission cards ignore taps meanwhile).
//
// Nothing here runs per frame: the list is built and refreshed when it opens, and the
// scroll view moves it.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"

namespace engine {
class ScrollRect;
}  // namespace engine

namespace game {

class UIMissionCard;
class UIModeCard;

class UIModeSelection : public engine::Behaviour {
  public:
    static constexpr int kModeCardCount = 4;  // classic, race, bonus, coming soon
    static constexpr int kClassicCard = 0;
    static constexpr int kRaceCard = 1;
    static constexpr int kBonusCard = 2;
    static constexpr int kSoonCard = 3;
    static constexpr int kRaceTotalLevels = 3;
    static constexpr int kRaceUnlockTarget = 5;  // unlocked once C > 4
    static constexpr int kBonusTotalLevels = 3;
    static constexpr int kBonusUnlockTarget = 10;     // unlocked once C > 9
    static constexpr float kUnlockRunSeconds = 0.2f;  // a highlight lasts this / h
    static constexpr float kAllDoneSnapSeconds = 1;

    engine::Ref<engine::GameObject> mainParent;       // the whole screen, optional
    engine::Ref<engine::Transform> missionCardsList;  // the scroll content
    engine::Ref<engine::ScrollRect> missionCardScrollRect;
    engine::Ref<UIMissionCard> missionCardPrefab;       // an inactive card cloned per mission
    engine::Ref<engine::GameObject> modePanel;          // optional
    engine::Ref<UIModeCard> modeCardPrefab;             // kept for designers; nothing clones it
    std::vector<engine::Ref<UIModeCard>> allModeCards;  // exactly four, in card order
    std::vector<engine::Ref<engine::GameObject>> allLevelPanels;   // [0] the classic list
    std::vector<engine::Ref<UIMissionCard>> _classicMissionCards;  // built on first opening

    static inline bool NewClassicMissionAnimation = false;
    static inline bool BlockClick = false;

    void Start() override;
    void OnDisable() override;

    void Init();
    void EnableModeSelection(bool value);
    void ShowModePanel(bool value);
    // The classic list, as after a completed level.
    void OpenClassicLevel();
    // The list's back button.
    void BackToModeScreen();
    // A mode card's action: 0 the classic list, 1 the race, 2 the bonus level.
    void SelectLevel(int index);

    // True while the unlock run plays.
    bool UnlockRunPlaying() const { return _unlockRunTarget >= 0; }

    static void Reflect(engine::Reflector<UIModeSelection>& r);
    static void Validate(const UIModeSelection& screen, engine::FieldProblems& problems);
    static void ValidateLinks(const UIModeSelection& screen, engine::FieldProblems& problems);

  private:
    void SetModeCards();
    void ReadyClassicMissionCards();
    void BuildClassicMissionCards();
    void HideLevelPanels();
    engine::Routine AnimateClassicCardsDelay(int nextMissionNo);
    void StartUnlockRun(int nextMissionNo);
    // Ends an unlock run cut short (the screen switched off, the list opened again): the
    // highlight goes, the mission is revealed at once and taps are allowed again.
    void FinishUnlockRun();
    void SnapTo(int cardIndex, float duration);

    engine::RoutineHandle _unlockRun;
    int _unlockRunTarget = -1;   // the mission the running unlock run reveals
    int _unlockRunCurrent = -1;  // the card it highlights now
};

}  // namespace game
