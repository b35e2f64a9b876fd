// The play screen: mode cards, the classic list, its unlock run and its snap.
#include "game/modes/ui_mode_selection.h"

#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/type_of.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_system.h"
#include "game/data/game_data_manager.h"
#include "game/data/game_run.h"
#include "game/flow/ui_manager.h"
#include "game/modes/mode_texts.h"
#include "game/modes/ui_mission_card.h"
#include "game/modes/ui_mode_card.h"
#include "game/presentation/sound_manager.h"

namespace game {

namespace {
// Fills the mode cards from the progress in GameDataManager and gives three of them a callback
// into SelectLevel, which either leaves through UiManager or opens the classic list in place. For
// the list, ReadyClassicMissionCards ends a run still playing, builds the cards if there are none,
// resets them, then picks the one to reveal or select and scrolls to it. _unlockRunTarget and
// _unlockRunCurrent record how far a run has got, so FinishUnlockRun can bring the cards to their
// end state from any point. The two static flags outlive a screen object, so the reset hook clears
// them.
const bool kResetHooked = GameRun::AddResetHook([] {
    UIModeSelection::NewClassicMissionAnimation = false;
    UIModeSelection::BlockClick = false;
});
}  // namespace

void UIModeSelection::Start() {
    Init();
}

void UIModeSelection::OnDisable() {
    // Switching the screen off stops its routines; an unlock run cut short must not leave
    // the cards refusing taps.
    if (UnlockRunPlaying())
        FinishUnlockRun();
}

void UIModeSelection::Init() {
    SetModeCards();
}

void UIModeSelection::SetModeCards() {
    // The four fixed card indices are used below without another range check, so a list of any
    // other length is refused as a whole. An entry of the right list that names no card is just
    // skipped.
    if (allModeCards.size() != kModeCardCount) {
        Debug::LogError(engine::Format(
            "UIModeSelection on '{0}': allModeCards lists {1} cards, the play screen needs {2} "
            "(classic, race, bonus, coming soon); the mode cards are not set up",
            gameObject->Path(), allModeCards.size(), kModeCardCount));
        return;
    }
    const int current = GameDataManager::CurrentClassicMissionNo();
    // The callback holds a Ref instead of a bare this, so a tap that arrives after the screen is
    // gone finds null and does nothing.
    engine::Ref<UIModeSelection> self(this);
    auto select = [self](int index) {
        if (UIModeSelection* screen = self.Get())
            screen->SelectLevel(index);
    };
    if (UIModeCard* card = allModeCards[kClassicCard].Get())
        card->Init(kClassicCard, current, GameDataManager::TotalClassicMissions(), 0, true, select);
    // The test is the same as current >= target: with current at 7 the race (5) is open and the
    // bonus level (10) is still locked.
    if (UIModeCard* card = allModeCards[kRaceCard].Get())
        card->Init(kRaceCard, GameDataManager::CurrentPvPMissionNo(), kRaceTotalLevels,
                   kRaceUnlockTarget, current > kRaceUnlockTarget - 1, select);
    if (UIModeCard* card = allModeCards[kBonusCard].Get())
        card->Init(kBonusCard, GameDataManager::CurrentBonusMissionNo(), kBonusTotalLevels,
                   kBonusUnlockTarget, current > kBonusUnlockTarget - 1, select);
    if (UIModeCard* card = allModeCards[kSoonCard].Get())
        card->Init(true);
}

// The value only switches mainParent. The mode panel is turned on and the level panels off in both
// cases, so a screen that is hidden now comes back on its mode cards and not on the list. The
// cards are set up again here to pick up progress made since the last time.
void UIModeSelection::EnableModeSelection(bool value) {
    if (engine::GameObject* screen = mainParent.Get())
        screen->SetActive(value);
    if (engine::GameObject* panel = modePanel.Get())
        panel->SetActive(true);
    HideLevelPanels();
    SetModeCards();
}

void UIModeSelection::ShowModePanel(bool value) {
    if (engine::GameObject* panel = modePanel.Get())
        panel->SetActive(value);
}

void UIModeSelection::OpenClassicLevel() {
    SelectLevel(kClassicCard);
}

void UIModeSelection::BackToModeScreen() {
    HideLevelPanels();
    if (engine::GameObject* panel = modePanel.Get())
        panel->SetActive(true);
}

void UIModeSelection::HideLevelPanels() {
    for (const engine::Ref<engine::GameObject>& panel : allLevelPanels) {
        if (engine::GameObject* object = panel.Get())
            object->SetActive(false);
    }
}

// The mode panel goes first because each destination replaces it. Mode cards and OpenClassicLevel
// both come through here, so the list opens in the same way from either.
void UIModeSelection::SelectLevel(int index) {
    if (engine::GameObject* panel = modePanel.Get())
        panel->SetActive(false);
    if (index == kBonusCard) {
        if (UiManager* menu = UiManager::Instance.Get())
            menu->GoToBonusLevel();
    } else if (index == kRaceCard) {
        if (UiManager* menu = UiManager::Instance.Get())
            menu->GoToPvPLevel();
    } else if (index == kClassicCard) {
        HideLevelPanels();
        // The list is switched on before its cards are readied, so the layout pass and the snap at
        // the end work on a panel that has already been activated.
        if (!allLevelPanels.empty()) {
            if (engine::GameObject* list = allLevelPanels[0].Get())
                list->SetActive(true);
        }
        ReadyClassicMissionCards();
    }
}

// Card i in _classicMissionCards stands for mission i, counted from zero; the highlights, the
// reveal and the snap all index by mission number and depend on this order. It appends to the
// vector, so it must run only while that is empty.
void UIModeSelection::BuildClassicMissionCards() {
    UIMissionCard* prototype = missionCardPrefab.Get();
    engine::Transform* parent = missionCardsList.Get();
    if (prototype == nullptr || parent == nullptr) {
        Debug::LogError("UIModeSelection on '" + gameObject->Path() +
                        "': missionCardPrefab and missionCardsList must both be set to build "
                        "the classic mission list; the list stays empty");
        return;
    }
    const std::vector<Mission>& missions = GameDataManager::AllClassicMissions();
    _classicMissionCards.reserve(missions.size());
    for (size_t no = 0; no < missions.size(); ++no) {
        engine::GameObject* copy = GetEngine().Instantiate(*prototype->gameObject, parent);
        // Object names count from one while the mission number given to Init counts from zero:
        // mission 0 becomes MissionCard01.
        copy->SetName("MissionCard" + TwoDigits(static_cast<int>(no) + 1));
        UIMissionCard* card = copy->GetComponent<UIMissionCard>();
        card->Init(static_cast<int>(no), missions[no]);
        // The prototype is inactive, so each copy is filled in first and switched on afterwards.
        copy->SetActive(true);
        _classicMissionCards.emplace_back(card);
    }
}

void UIModeSelection::ReadyClassicMissionCards() {
    // A run from an earlier opening must end before the cards are refreshed; otherwise its routine
    // would go on selecting and unselecting cards during the new opening.
    if (UnlockRunPlaying())
        FinishUnlockRun();
    if (_classicMissionCards.empty())
        BuildClassicMissionCards();
    for (const engine::Ref<UIMissionCard>& card : _classicMissionCards) {
        if (UIMissionCard* c = card.Get())
            c->UpdateInfo();
    }
    const int next = GameDataManager::CurrentClassicMissionNo();
    // Every card is unselected before one is picked, so a selection left by an earlier opening,
    // such as the last card after all missions were done, does not stay beside the new one.
    for (const engine::Ref<UIMissionCard>& card : _classicMissionCards) {
        if (UIMissionCard* c = card.Get())
            c->UnselectCard();
    }
    const int count = static_cast<int>(_classicMissionCards.size());
    // With no cards, either because the build was refused or because there are no missions, there
    // is nothing to select, and back() below would be undefined on an empty vector.
    if (count == 0)
        return;
    // With 20 cards, next from 0 to 19 names a card to reveal. A next of 20 falls to the other
    // branch, which selects card 19 and scrolls there over kAllDoneSnapSeconds instead of at once.
    if (next >= 0 && next < count) {
        if (NewClassicMissionAnimation) {
            // The flag is lowered before the run starts, so one unlock gives one run. Opening the
            // list again goes straight to UnlockAnimation.
            NewClassicMissionAnimation = false;
            StartUnlockRun(next);
        } else if (UIMissionCard* card = _classicMissionCards[static_cast<size_t>(next)].Get()) {
            card->UnlockAnimation();
        }
        SnapTo(next, 0);
    } else {
        // Every mission done (or a store ahead of this mission list): the last card.
        if (UIMissionCard* last = _classicMissionCards.back().Get())
            last->SelectCard();
        SnapTo(count - 1, kAllDoneSnapSeconds);
    }
}

void UIModeSelection::StartUnlockRun(int nextMissionNo) {
    // The target is set before the active check because FinishUnlockRun reads it to know which
    // card to reveal. It also makes UnlockRunPlaying true from this point.
    _unlockRunTarget = nextMissionNo;
    _unlockRunCurrent = -1;
    BlockClick = true;
    if (!gameObject->ActiveInHierarchy()) {
        FinishUnlockRun();  // no routine can run on a switched-off screen
        return;
    }
    _unlockRun = StartCoroutine(AnimateClassicCardsDelay(nextMissionNo));
}

engine::Routine UIModeSelection::AnimateClassicCardsDelay(int nextMissionNo) {
    BlockClick = true;
    // The run covers roughly the second half of the finished missions, and at most two cards when
    // next is below 4. For next = 6, step is 3, so cards 3, 4 and 5 each light for 0.2 / 3, about
    // 0.067 s, 0.2 s together. For next = 3, cards 1 and 2 take 0.2 s each. For next = 0 or 1 the
    // loop is empty and the card is revealed without highlights. The step of at least 1 also keeps
    // the division below from dividing by zero.
    const int step = nextMissionNo < 4 ? 1 : nextMissionNo / 2;
    const float highlightSeconds = kUnlockRunSeconds / static_cast<float>(step);
    for (int i = step; i <= nextMissionNo - 1; ++i) {
        UIMissionCard* card = _classicMissionCards[static_cast<size_t>(i)].Get();
        if (card == nullptr)
            continue;
        // Noted before the wait so that a run stopped in the middle of it can still unselect this
        // card.
        _unlockRunCurrent = i;
        card->SelectCard();
        SoundManager::ButtonClick();
        co_await engine::Seconds{highlightSeconds};
        // The card is looked up again because it may have been destroyed during the wait.
        if (UIMissionCard* still = _classicMissionCards[static_cast<size_t>(i)].Get())
            still->UnselectCard();
        _unlockRunCurrent = -1;
    }
    if (UIMissionCard* card = _classicMissionCards[static_cast<size_t>(nextMissionNo)].Get())
        card->UnlockAnimation();
    // Clearing the target marks the run as over, so a later OnDisable or opening does not reveal
    // the card a second time.
    _unlockRunTarget = -1;
    BlockClick = false;
}

void UIModeSelection::FinishUnlockRun() {
    // The routine is stopped first so that it cannot resume and light another card after the
    // cleanup. When StartUnlockRun comes here directly, no routine was started for this run and
    // only the reveal and the flags matter.
    StopCoroutine(_unlockRun);
    _unlockRun = {};
    const int count = static_cast<int>(_classicMissionCards.size());
    // The index is -1 between highlights and before the first one; then no card needs unselecting.
    if (_unlockRunCurrent >= 0 && _unlockRunCurrent < count) {
        if (UIMissionCard* card =
                _classicMissionCards[static_cast<size_t>(_unlockRunCurrent)].Get())
            card->UnselectCard();
    }
    if (_unlockRunTarget >= 0 && _unlockRunTarget < count) {
        if (UIMissionCard* card = _classicMissionCards[static_cast<size_t>(_unlockRunTarget)].Get())
            card->UnlockAnimation();
    }
    _unlockRunCurrent = -1;
    _unlockRunTarget = -1;
    BlockClick = false;
}

// cardIndex must be a valid index into _classicMissionCards, as it is not checked here; the caller
// makes sure of it. A missing scroll view or card only skips the scrolling.
void UIModeSelection::SnapTo(int cardIndex, float duration) {
    engine::ScrollRect* scroll = missionCardScrollRect.Get();
    UIMissionCard* card = _classicMissionCards[static_cast<size_t>(cardIndex)].Get();
    if (scroll == nullptr || card == nullptr)
        return;
    auto* target = card->gameObject->GetComponent<engine::RectTransform>();
    if (target == nullptr)
        return;
    // Cards made this frame have no place yet; lay the list out before measuring it.
    engine::UiSystem::Of(GetEngine()).UpdateLayout();
    scroll->SnapTo(target, duration);
}

void UIModeSelection::Reflect(engine::Reflector<UIModeSelection>& r) {
    r.Field("mainParent", &UIModeSelection::mainParent)
        .Field("missionCardsList", &UIModeSelection::missionCardsList)
        .Field("missionCardScrollRect", &UIModeSelection::missionCardScrollRect)
        .Field("missionCardPrefab", &UIModeSelection::missionCardPrefab)
        .Field("modePanel", &UIModeSelection::modePanel)
        .Field("modeCardPrefab", &UIModeSelection::modeCardPrefab)
        .Field("allModeCards", &UIModeSelection::allModeCards)
        .Field("allLevelPanels", &UIModeSelection::allLevelPanels)
        .Field("_classicMissionCards", &UIModeSelection::_classicMissionCards)
        .Check(&UIModeSelection::Validate)
        .CheckLinks(&UIModeSelection::ValidateLinks)
        .Method("Init", &UIModeSelection::Init)
        .Method("EnableModeSelection", &UIModeSelection::EnableModeSelection)
        .Method("ShowModePanel", &UIModeSelection::ShowModePanel)
        .Method("OpenClassicLevel", &UIModeSelection::OpenClassicLevel)
        .Method("BackToModeScreen", &UIModeSelection::BackToModeScreen)
        .Method("SelectLevel", &UIModeSelection::SelectLevel);
}

// Covers list sizes and contents; references that name nothing are left to ValidateLinks.
void UIModeSelection::Validate(const UIModeSelection& screen, engine::FieldProblems& problems) {
    if (screen.allModeCards.size() != kModeCardCount)
        problems.Add("allModeCards",
                     engine::Format("lists {0} cards; the play screen has exactly {1}: classic, "
                                    "race, bonus and coming soon, in that order",
                                    screen.allModeCards.size(), kModeCardCount));
    if (screen.allLevelPanels.empty())
        problems.Add("allLevelPanels",
                     "is empty; list the level panels, the classic mission list first");
    // Cards are built only while this list is empty, so entries put in by data would suppress the
    // build and be taken for the mission cards.
    if (!screen._classicMissionCards.empty())
        problems.Add("_classicMissionCards",
                     "is built from the designer data when the list first opens; leave it empty");
}

void UIModeSelection::ValidateLinks(const UIModeSelection& screen,
                                    engine::FieldProblems& problems) {
    if (!screen.missionCardsList)
        problems.Add("missionCardsList", "must name the scroll content the cards are made under");
    // SnapTo returns without a message when the scroll view is missing, so the problem is reported
    // here.
    if (!screen.missionCardScrollRect)
        problems.Add("missionCardScrollRect", "must name the scroll view holding the list");
    if (!screen.missionCardPrefab)
        problems.Add("missionCardPrefab",
                     "must name the (inactive) mission card that is cloned for each mission");
    // SetModeCards passes over an empty entry silently, so this names the exact index. mainParent,
    // modePanel and modeCardPrefab are not checked, since the screen works without them.
    for (size_t i = 0; i < screen.allModeCards.size(); ++i) {
        if (!screen.allModeCards[i])
            problems.Add(engine::Format("allModeCards[{0}]", i),
                         "names no UIModeCard; point it at the card's object");
    }
    for (size_t i = 0; i < screen.allLevelPanels.size(); ++i) {
        if (!screen.allLevelPanels[i])
            problems.Add(engine::Format("allLevelPanels[{0}]", i),
                         "names no object; point it at a level panel or remove the entry");
    }
}

}  // namespace game

CQ_REGISTER_COMPONENT(game::UIModeSelection)
