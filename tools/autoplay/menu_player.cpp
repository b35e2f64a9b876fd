// The steps of a run through the menu.
#include "tools/autoplay/menu_player.h"

#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/ui/selectable.h"
#include "game/flow/game_controller.h"

namespace autoplay {

namespace {

// Plays a row of missions by tapping what the menu shows. Look, meant for each frame, refreshes
// the screens, lets the current phase's method act, checks for a stall and has the hands queue
// their events. Phases go from menu to mission list, level, result and collect and round again,
// with the garage's welcome as another way into a level. _mission gathers one mission's facts
// across these phases until LookCollect stores it. Once Finish or Fail has decided the run, Look
// only updates the hands and waits to quit.
constexpr float kTapPause = 1.0f;       // s after a tap before the next gesture
constexpr float kButtonSteady = 0.25f;  // s a button stands still before it is tapped
constexpr float kCardSteady = 1.0f;     // s the next card stays the same one: the list's
                                        // unlock reveal walks its highlight along first
constexpr float kCardRetap = 2.5f;      // s before a card tap that took nothing is redone
constexpr float kRewardRetap = 1.5f;    // s between taps on a reward button: the screen
                                        // takes none while it still counts the reward up
constexpr float kAdvertGiveUp = 8.0f;   // s of multiplier taps that paid nothing
constexpr float kCashSettled = 0.5f;    // s the balance shows one number

// A null button, or one without a Selectable, counts as not interactable, so callers that need to
// tell these apart check that it is shown first.
bool Interactable(const engine::GameObject* button) {
    const auto* selectable =
        button != nullptr ? button->GetComponent<engine::Selectable>() : nullptr;
    return selectable != nullptr && selectable->IsInteractable();
}

}  // namespace

MenuPlayer::MenuPlayer(engine::Engine& engine, MenuRunSettings settings)
    : _engine(engine), _settings(std::move(settings)), _eyes(engine) {
    // The argument has been moved from by now, so the body reads the member.
    _run.wanted = _settings.missions;
    // A negative count cast to size_t would ask for an enormous reserve.
    _run.played.reserve(static_cast<size_t>(_settings.missions > 0 ? _settings.missions : 0));
    // One level's end is not the run's end: the level player must neither quit the engine nor log
    // a result, as this class does both for the whole run.
    _settings.level.quitWhenDecided = false;
    _settings.level.logResult = false;
    _progressAt = Now();
}

float MenuPlayer::Now() const {
    return _engine.time.unscaledTime;
}

// Restarts the stall clock and the steadiness, so a button of the new phase does not inherit
// standing time from the old one. The pause after the last tap is kept and still holds in the new
// phase.
void MenuPlayer::Enter(MenuPhase phase) {
    _phase = phase;
    _steady.Reset();
    _progressAt = Now();
}

// Names the mission under way, one past those stored. In the level phase the name comes from
// _mission.level.phase, so callers copy the level's outcome there first.
void MenuPlayer::Fail(const std::string& reason) {
    _run.decided = true;
    _run.completed = false;
    const int index = static_cast<int>(_run.played.size()) + 1;
    const std::string scene =
        _mission.level.mission.empty() ? "" : " (" + _mission.level.mission + ")";
    const char* phase =
        _phase == MenuPhase::Level ? PhaseName(_mission.level.phase) : MenuPhaseName(_phase);
    _run.failure = engine::Format("autoplay: mission {0} of {1}{2} failed in phase {3}: {4}", index,
                                  _run.wanted, scene, phase, reason);
    _decidedAt = Now();
    // This only marks the fingers for lifting; the releases go out with the next Update in Look.
    _hands.LiftAll();
    Debug::LogError(_run.failure);
    Debug::LogError(_run.Summary());
}

void MenuPlayer::Finish() {
    _run.decided = true;
    _run.completed = true;
    _decidedAt = Now();
    Debug::Log(_run.Summary());
}

// For a run cut short from outside: an undecided run is turned into a failure. A decided one is
// returned as it is, so calling again changes nothing.
const MenuRun& MenuPlayer::RunEnded() {
    if (!_run.decided) {
        if (_level)
            _mission.level = _level->RunEnded();
        Fail(engine::Format("the run ended before the missions did, while waiting for {0}",
                            _phase == MenuPhase::Level ? "the level to end" : _waitingFor));
    }
    return _run;
}

void MenuPlayer::Look() {
    if (_run.decided) {
        if (_settings.quitWhenDecided && Now() - _decidedAt >= _settings.lingerSeconds)
            _engine.Quit();
        _hands.Update(_engine.input);
        return;
    }
    _screens.Find(_engine, Now());
    _garage.Find(_engine, Now());
    switch (_phase) {
        case MenuPhase::Menu:
            LookMenu();
            break;
        case MenuPhase::Missions:
            LookMissions();
            break;
        case MenuPhase::Level:
            LookLevel();
            break;
        case MenuPhase::Result:
            LookResult();
            break;
        case MenuPhase::Collect:
            LookCollect();
            break;
        case MenuPhase::Welcome:
            LookWelcome();
            break;
    }
    // A level stays in one phase here for its whole length, which would look like a stall; its end
    // is decided by the level player's outcome instead.
    if (!_run.decided && _phase != MenuPhase::Level)
        CheckStall();
    // Comes after the phase's method, so a tap chosen in this look is pressed in the same frame.
    _hands.Update(_engine.input);
}

// Entering a phase restarts the clock but a tap does not, so repeated taps that lead nowhere still
// end in a failure.
void MenuPlayer::CheckStall() {
    if (Now() - _progressAt < _settings.stallSeconds)
        return;
    Fail(engine::Format("no progress for {0} s, waiting for {1}",
                        static_cast<int>(_settings.stallSeconds), _waitingFor));
}

// Returns true only in the look that hands the tap over, which says nothing about whether the
// button took it; callers watch the screen for that. _waitingFor is set even when no tap is made,
// so a stall can name the button.
bool MenuPlayer::TapWhenSteady(const engine::GameObject* button, const char* waitingFor,
                               float steadySeconds, float pause) {
    _waitingFor = waitingFor;
    if (_hands.Busy() || Now() < _cooldownUntil)
        return false;
    glm::vec2 at;
    if (!_eyes.Tappable(button, &at)) {
        // A button that is covered or gone must stand still for the full time again once it is
        // back.
        _steady.Reset();
        return false;
    }
    if (!_steady.Update(at, Now(), steadySeconds))
        return false;
    _hands.Tap(at);
    // Steadiness is not fed during the pause: a card tapped at 10 s with a pause of 2.5 s is
    // looked at again from 12.5 s, and its standing time counts afresh from there.
    _cooldownUntil = Now() + pause;
    _steady.Reset();
    return true;
}

// Returns null and leaves AT untouched when no card qualifies; otherwise AT is the chosen card's
// tap point.
const MenuScreens::Card* MenuPlayer::NextCard(glm::vec2* at) const {
    // The highlighted card that takes a tap; without a highlight shown, the highest-numbered
    // open one. A card showing its lock is never the next.
    const MenuScreens::Card* next = nullptr;
    bool nextHighlighted = false;
    for (const MenuScreens::Card& card : _screens.Cards()) {
        const bool highlighted = Eyes::Shown(card.highlight.Get());
        // A highlight outranks any number, and the number decides between equals. With cards 1 to
        // 3 open and 2 highlighted, 1 is taken first, 2 replaces it and 3 cannot; without a
        // highlight 3 wins.
        const bool better = next == nullptr || (highlighted && !nextHighlighted) ||
                            (highlighted == nextHighlighted && card.number > next->number);
        glm::vec2 point;
        if (better && !Eyes::Shown(card.lock.Get()) && _eyes.Tappable(card.object.Get(), &point)) {
            next = &card;
            nextHighlighted = highlighted;
            *at = point;
        }
    }
    return next;
}

// Being visible is not enough: a card must take a tap, so a menu still covered by something does
// not count as back.
bool MenuPlayer::MenuIsBack() const {
    glm::vec2 at;
    if (Eyes::Shown(_screens.ClassicLevels()))
        return NextCard(&at) != nullptr;
    return _eyes.Tappable(_screens.ClassicCard(), &at);
}

void MenuPlayer::LookMenu() {
    if (_screens.Canvas() == nullptr) {
        _waitingFor = "the menu to show (no \"MenuCanvas\" yet)";
        return;
    }
    if (Eyes::Shown(_screens.ClassicLevels())) {
        Enter(MenuPhase::Missions);
        return;
    }
    if (_garage.WelcomeShown()) {
        Enter(MenuPhase::Welcome);
        return;
    }
    if (_screens.ClassicCard() == nullptr) {
        _waitingFor = "the play screen's classic mode card (no \"ClassicCard\" under MenuCanvas)";
        return;
    }
    // The phase is not changed on the tap. A later look enters the mission list once it shows, and
    // a tap that was lost is simply made again.
    TapWhenSteady(_screens.ClassicCard(), "the classic mode card (ClassicCard) to take a tap",
                  kButtonSteady, kTapPause);
}

void MenuPlayer::LookMissions() {
    // Tested before the list, since a running level means the tapped card has done its work
    // whatever the menu still shows.
    if (game::GameController* level = game::GameController::instance.Get()) {
        PlayLevel(*level);
        return;
    }
    if (!Eyes::Shown(_screens.ClassicLevels())) {
        // After a tap the list is expected to vanish while the mission loads; without one it was
        // closed, and the menu has to open it again.
        if (_cardTapped) {
            _waitingFor = "the mission to load after its card was tapped";
            return;
        }
        Enter(MenuPhase::Menu);
        return;
    }
    if (_screens.Cards().empty()) {
        _waitingFor = "the mission cards (MissionCard01..) in the classic list";
        return;
    }
    glm::vec2 at;
    const MenuScreens::Card* next = NextCard(&at);
    if (next == nullptr) {
        _waitingFor = "the next mission's card to take a tap";
        _steady.Reset();
        return;
    }
    int cash = 0;
    // The balance is read before the tap because the reward is later worked out as the difference
    // from it.
    if (!Eyes::ReadNumber(_screens.CashText(), &cash)) {
        _waitingFor = "the menu's cash balance (CashText) to show a number";
        return;
    }
    if (TapWhenSteady(next->object.Get(), "the next mission's card to stay put", kCardSteady,
                      kCardRetap)) {
        // A repeated tap overwrites these, so the card and balance of the last tap are the ones
        // reported.
        _cardTapped = true;
        _cashBeforeRead = true;
        _mission.card = next->number;
        _mission.cashBefore = cash;
    }
}

// Starts a fresh level player on a copy of the settings, named after the loaded scene; both the
// mission list and the welcome come through here.
void MenuPlayer::PlayLevel(game::GameController& level) {
    const engine::Scene* scene = level.gameObject->GetScene();
    AutoplaySettings play = _settings.level;
    play.mission = scene != nullptr ? scene->Name() : "the level";
    _level.emplace(_engine, play);
    _mission.level.mission = play.mission;
    Enter(MenuPhase::Level);
}

void MenuPlayer::LookWelcome() {
    if (game::GameController* level = game::GameController::instance.Get()) {
        PlayLevel(*level);
        return;
    }
    // Once play has been tapped this phase only waits for the level, and the stall check bounds
    // the wait.
    if (_cardTapped) {
        _waitingFor = "the mission to load after the welcome's play (PlayButton) was tapped";
        return;
    }
    if (!_garage.WelcomeShown() && MenuIsBack()) {
        Enter(MenuPhase::Menu);
        return;
    }
    // The balance is hidden in the garage: the result screen shows it before the reward.
    glm::vec2 at;
    // Buttons are tried from play back to buy, so the latest step on offer is the one taken.
    // Checking each first keeps an absent button from resetting the steadiness of the one that is
    // there.
    if (_eyes.Tappable(_garage.PlayButton(), &at)) {
        if (TapWhenSteady(_garage.PlayButton(), "the welcome's play (PlayButton) to take a tap",
                          kButtonSteady, kCardRetap)) {
            _cardTapped = true;
            // Makes LookResult read the starting balance before it taps any reward.
            _cashBeforeRead = false;
        }
        return;
    }
    if (_eyes.Tappable(_garage.CleanButton(), &at)) {
        TapWhenSteady(_garage.CleanButton(), "the clean button (CleanButton) to take a tap",
                      kButtonSteady, kTapPause);
        return;
    }
    if (_eyes.Tappable(_garage.BuyButton(), &at)) {
        TapWhenSteady(_garage.BuyButton(), "the first truck's button (BuyButton) to take a tap",
                      kButtonSteady, kTapPause);
        return;
    }
    _steady.Reset();
    _waitingFor =
        "the garage's welcome to offer its next button (BuyButton, CleanButton or "
        "PlayButton)";
}

void MenuPlayer::LookLevel() {
    _level->Look();
    const Outcome& outcome = _level->Result();
    if (!outcome.decided)
        return;
    // Copied before Fail, which reads the phase and mission from it, and before the reset below
    // destroys the level player.
    _mission.level = outcome;
    if (!outcome.completed) {
        Fail(outcome.reason);
        return;
    }
    _level.reset();
    // LookResult takes a count above zero as proof that a reward was tapped, so each level has to
    // start from none.
    _rewardTaps = 0;
    Enter(MenuPhase::Result);
}

void MenuPlayer::LookResult() {
    if (!Eyes::Shown(_screens.LevelComplete())) {
        _waitingFor = _screens.LevelComplete() == nullptr
                          ? "the level-complete screen (no \"LevelComplete\" under MenuCanvas)"
                          : "the level-complete screen to open";
        // Without a tap the screen has not opened yet; after one, its absence means it has closed.
        if (_rewardTaps > 0)
            Enter(MenuPhase::Collect);  // it closed on the reward
        return;
    }
    if (!_cashBeforeRead) {
        // The mission came from the garage's welcome, where the balance is not shown: the
        // result screen shows it before the reward is taken.
        if (!Eyes::ReadNumber(_screens.CashText(), &_mission.cashBefore)) {
            _waitingFor = "the menu's cash balance (CashText) to show a number over the result";
            return;
        }
        _cashBeforeRead = true;
    }
    const bool multiply = _settings.rewarded && !_mission.advertGaveNone;
    const engine::GameObject* button =
        multiply ? _screens.MultiplyButton() : _screens.ClaimButton();
    // The tap count matters here: a button that is out before any tap is just not ready yet.
    if (_rewardTaps > 0 && Eyes::Shown(button) && !Interactable(button)) {
        // The screen took the choice: both buttons are out while the cash flies.
        _mission.multiplied = multiply;
        Enter(MenuPhase::Collect);
        return;
    }
    // With a first tap at 20 s, the multiplier is dropped after 28 s, provided at least two taps
    // were made.
    if (multiply && _rewardTaps >= 2 && Now() - _firstRewardTapAt > kAdvertGiveUp) {
        // Taps on the multiplier went on paying nothing (the advert closed early or
        // failed): a player takes the plain reward.
        _mission.advertGaveNone = true;
        // The claim button starts its own count, or its being out for a moment would pass for a
        // choice already taken.
        _rewardTaps = 0;
        _steady.Reset();
        return;
    }
    const char* waiting = multiply ? "the multiplier button (MultiplyButton) to take the tap"
                                   : "the claim button (ClaimButton) to take the tap";
    if (TapWhenSteady(button, waiting, kButtonSteady, kRewardRetap)) {
        // Only the first tap sets the time, so later ones do not put off giving up on the advert.
        if (_rewardTaps++ == 0)
            _firstRewardTapAt = Now();
    }
}

void MenuPlayer::LookCollect() {
    // While the pop-up shows, nothing below runs, so the mission is not stored until it has gone.
    if (Eyes::Shown(_screens.NewTruckClaim())) {
        // The reward unlocked the next truck: its pop-up waits for the claim.
        if (TapWhenSteady(_screens.NewTruckClaim(),
                          "the new truck's claim button (ClaimNewTruckButton) to take the tap",
                          kButtonSteady, kRewardRetap))
            Debug::Log("autoplay: a new truck was unlocked; its pop-up claimed");
        return;
    }
    // The balance is watched from the claim on: a new player goes on to the garage's
    // welcome, which hides it, so the last number it showed is the one kept then.
    int cash = 0;
    // The time moves only when the number changes. If the balance counts 0, 120, 250 and reaches
    // 250 at 40 s, it counts as settled from 40.5 s. Unreadable text leaves the last number
    // standing.
    if (Eyes::ReadNumber(_screens.CashText(), &cash) && cash != _cashSeen) {
        _cashSeen = cash;
        _cashSeenSince = Now();
    }
    const bool resultShown = Eyes::Shown(_screens.LevelComplete());
    const bool welcome = !resultShown && _garage.WelcomeShown();
    if (resultShown || (!welcome && !MenuIsBack())) {
        _waitingFor = "the cash to land and the menu (or the garage's welcome) to come back";
        return;
    }
    if (_cashSeen < 0) {
        _waitingFor = "the menu's cash balance (CashText) to show a number";
        return;
    }
    _waitingFor = "the cash balance to settle";
    // The welcome hides the balance, so waiting there could show no further change and the last
    // number seen is taken at once.
    if (!welcome && Now() - _cashSeenSince < kCashSettled)
        return;
    _mission.cashAfter = _cashSeen;
    _run.played.push_back(_mission);
    const int index = static_cast<int>(_run.played.size());
    Debug::Log(_mission.Line(index, _run.wanted));
    // The mission was stored first, so the index counts from 1 and the last one is part of
    // Finish's summary.
    if (index >= _run.wanted) {
        Finish();
        return;
    }
    // Clears what belongs to one mission before the next phase. A _cardTapped left set would have
    // the next phase wait for a level nobody started, and an old _cashSeen could pass for the new
    // balance.
    _mission = MissionPlayed{};
    _cardTapped = false;
    _cashSeen = -1;
    if (welcome)
        Enter(MenuPhase::Welcome);
    else
        Enter(Eyes::Shown(_screens.ClassicLevels()) ? MenuPhase::Missions : MenuPhase::Menu);
}

}  // namespace autoplay
