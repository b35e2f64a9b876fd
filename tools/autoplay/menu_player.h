// MenuPlayer: plays the game from its splash, as a player would, for a number of missions
// in a row: it waits for the menu, taps the play screen's classic mode card (when the menu
// shows the mode cards) and the next mission's card in the list, lets a level player play
// the level, takes the reward on the level-complete screen (the plain claim, or the
// multiplier with its rewarded advert), claims the new-truck pop-up when the reward unlocked
// a truck, waits for the cash to land in the balance and the menu to come back, and goes on.
// A new player's garage welcome comes in place of the menu before the first two missions: it
// takes the free truck or cleans it, then taps play. It follows what the screen shows rather
// than a fixed route: where the menu sends a new player, or whether the list is open on
// return, is the menu's choice. Only eyes and hands: widgets found by name, texts read, taps
// through the pointer.
//
// Its clock is real (unscaled) time, as the menu's own transitions run on it, so a paused
// game cannot freeze it; headless frames make that the same fixed steps every run. A menu
// step without progress for the stall limit ends the run as failed, naming the step and
// what it waited for. Looks allocate nothing once the screens have been found, but when a
// mission starts or ends.
#pragma once

#include <optional>

#include "tools/autoplay/autoplayer.h"
#include "tools/autoplay/eyes.h"
#include "tools/autoplay/garage_screens.h"
#include "tools/autoplay/hands.h"
#include "tools/autoplay/menu_outcome.h"
#include "tools/autoplay/menu_screens.h"
#include "tools/autoplay/steady.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace game {
class GameController;
}  // namespace game

namespace autoplay {

struct MenuRunSettings {
    int missions = 1;         // played in a row
    bool rewarded = false;    // take the multiplied reward through a rewarded advert
    float stallSeconds = 30;  // a menu step may go this long without progress
    float lingerSeconds = 0;  // left running after the end (to watch it)
    bool quitWhenDecided = true;
    AutoplaySettings level;  // how each level is played
};

class MenuPlayer {
  public:
    using Settings = MenuRunSettings;

    MenuPlayer(engine::Engine& engine, MenuRunSettings settings);

    // Reads the screen and queues the coming frame's touches.
    void Look();
    const MenuRun& Result() const { return _run; }
    MenuPhase Phase() const { return _phase; }
    const MenuScreens& Screens() const { return _screens; }
    const GarageScreens& Garage() const { return _garage; }
    const Hands& Fingers() const { return _hands; }
    // The run is over: a run not decided by then failed where it stood.
    const MenuRun& RunEnded();

  private:
    float Now() const;
    void Enter(MenuPhase phase);
    void Fail(const std::string& reason);
    void Finish();
    void CheckStall();
    bool TapWhenSteady(const engine::GameObject* button, const char* waitingFor,
                       float steadySeconds, float pause);
    // The mission card of the next mission to play, when it takes a tap.
    const MenuScreens::Card* NextCard(glm::vec2* at) const;
    bool MenuIsBack() const;

    void LookMenu();
    void LookMissions();
    void LookLevel();
    void LookResult();
    void LookCollect();
    void LookWelcome();
    // The mission's level has loaded: its own player takes it from here.
    void PlayLevel(game::GameController& level);

    engine::Engine& _engine;
    MenuRunSettings _settings;
    Eyes _eyes;
    Hands _hands;
    MenuScreens _screens;
    GarageScreens _garage;
    MenuRun _run;
    MenuPhase _phase = MenuPhase::Menu;
    const char* _waitingFor = "the menu to show";
    float _progressAt = 0;
    float _cooldownUntil = 0;
    float _decidedAt = 0;
    Steady _steady;

    // The mission under way.
    MissionPlayed _mission;
    std::optional<Autoplayer> _level;
    bool _cardTapped = false;  // a mission card, or the welcome's play
    bool _cashBeforeRead = false;
    int _rewardTaps = 0;
    float _firstRewardTapAt = 0;
    int _cashSeen = -1;  // the balance while it is watched settling
    float _cashSeenSince = 0;
};

}  // namespace autoplay
