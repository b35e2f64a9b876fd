// Autoplayer: plays the classic level the run is on, as a player would, through the phases:
// the tap to start, Pick once it turns ready over the cargo, Drop once it turns ready over
// the truck, each rope end dragged onto a free anchor's circle on the side offered, the
// change of side, the drive button, then the drive along the road on the pedals and
// steering buttons to the finish. It looks once a frame (Look, before the frame runs) and
// acts only by queueing pointer events into engine.input; a thing is touched once it has
// shown still on the screen for a moment, as a person waits for the view to settle.
//
// A phase that makes no progress for the stall limit (game time) ends the game as failed.
// Decisions use game time only, so the same build and seed play the same game. Once the
// drive has begun a look allocates nothing.
#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/core/object.h"
#include "tools/autoplay/driver.h"
#include "tools/autoplay/eyes.h"
#include "tools/autoplay/hands.h"
#include "tools/autoplay/lane_plan.h"
#include "tools/autoplay/obstacles.h"
#include "tools/autoplay/outcome.h"
#include "tools/autoplay/pedal_work.h"
#include "tools/autoplay/route.h"
#include "tools/autoplay/steady.h"

namespace engine {
class DriveButtons;
class Engine;
class GameObject;
class Transform;
}  // namespace engine

namespace game {
class ControlSelection;
class CraneScript;
class GameController;
class Gameplay_UiManager;
class PickableObject;
class TruckScript;
}  // namespace game

namespace autoplay {

struct AutoplaySettings {
    std::string mission;      // the scene played, for the result line
    float stallSeconds = 60;  // game time a phase may go without progress
    float lingerSeconds = 0;  // game time left running after the end (to watch it)
    bool quitWhenDecided = true;
    bool logResult = true;  // the result line goes to the log (a menu run writes its own)
};

class Autoplayer {
  public:
    using Settings = AutoplaySettings;

    // The player's clock starts now: a player made when a level loads (as the menu run
    // does) counts its load wait, stalls and game time from there.
    Autoplayer(engine::Engine& engine, AutoplaySettings settings);

    // Reads the screen and queues the coming frame's touches.
    void Look();
    const Outcome& Result() const { return _outcome; }
    // The run is over: a game not decided by then failed where it stood.
    const Outcome& RunEnded();

  private:
    bool FindLevel();
    void Progress() { _progressAt = Now(); }
    float Now() const;
    void Enter(Phase phase);
    void Decide(bool completed, std::string reason);
    void CheckEnded();
    void CheckStall();
    std::string WhereOnRoad() const;

    void LookStart();
    void LookPick();
    void LookDrop();
    void LookSecure();
    void LookDrive();
    bool PrepareDrive();
    // Taps TARGET once it has shown still and reachable for a moment.
    bool TapWhenSteady(const engine::GameObject* target, const char* waitingFor);

    engine::Engine& _engine;
    AutoplaySettings _settings;
    Eyes _eyes;
    Hands _hands;
    Outcome _outcome;
    Phase _phase = Phase::Start;
    float _startedAt = 0;  // the engine's game time when the player was made
    float _progressAt = 0;
    float _cooldownUntil = 0;  // no new gesture before this game time
    const char* _waitingFor = "the level to load";
    Steady _steady;
    float _endedAt = -1;  // game time the level was seen ended
    float _decidedAt = -1;

    engine::Ref<game::GameController> _level;
    engine::Ref<game::TruckScript> _truck;
    engine::Ref<game::CraneScript> _crane;
    engine::Ref<game::PickableObject> _cargo;
    engine::Ref<game::Gameplay_UiManager> _hud;
    int _attached = 0;
    std::string _roadProblem;  // why the road could not be read

    // The drive.
    Route _route;
    ObstacleMap _obstacles;
    LanePlan _plan;
    Driver _driver;
    PedalPoints _pedals;
    engine::Ref<engine::DriveButtons> _controls;
    engine::Ref<game::ControlSelection> _scheme;
    bool _driveReady = false;
    float _replanAt = 0;
    float _bestStation = 0;
};

}  // namespace autoplay
