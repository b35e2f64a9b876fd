// The phases of a classic level played through the screen.
#include "tools/autoplay/autoplayer.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/vehicle/drive_buttons.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/crane/control_selection.h"
#include "game/crane/crane_components_controller.h"
#include "game/crane/crane_hook.h"
#include "game/crane/crane_script.h"
#include "game/crane/hook.h"
#include "game/crane/pick_drop_button.h"
#include "game/crane/pickable_object.h"
#include "game/crane/rope.h"
#include "game/flow/game_controller.h"
#include "game/flow/gameplay_ui_manager.h"
#include "game/truck/camera_controller.h"
#include "game/truck/truck_script.h"
#include "tools/autoplay/road_view.h"
#include "tools/autoplay/truck_view.h"

namespace autoplay {

namespace {

// Plays one level as a state machine that Look drives once a frame: find the level, notice its
// end, run the handler of the current phase, check for a stall, then pass the gestures on to the
// input. A phase is left when the level's own state shows the result, not when a touch was sent,
// so a touch that had no effect can be tried again. The handlers share the steady timer, the
// cooldown, the time of last progress and the text of what is waited for, which the failure
// messages quote. Once Decide has filled the outcome, later looks only update the hands and count
// the linger time.
constexpr float kSteadySeconds = 0.25f;
constexpr float kLoadSeconds = 5;   // s for the level to show up after the run starts
constexpr float kTapPause = 1.0f;   // s after a tap before the next gesture
constexpr float kDragPause = 0.5f;  // s after a drag: the rope end's snap
constexpr int kDragFrames = 12;
constexpr float kEndSeconds = 1.0f;  // s for the finish's celebration to show
constexpr float kReplanSeconds = 0.5f;
// Counted from the last progress. It is below the default stall limit of 60 s, so a blocked road
// is named as such; with a stall limit under 20 s the general stall message comes first.
constexpr float kBlockedSeconds = 20;  // s waiting before a road blocked for good
constexpr float kCargoFallen = 6;      // m between the cargo and the truck: it came off

// Keeps null as null, so the callers can pass what a Ref holds without a test of their own.
const engine::GameObject* ObjectOf(const engine::Component* component) {
    return component != nullptr ? component->gameObject : nullptr;
}

}  // namespace

Autoplayer::Autoplayer(engine::Engine& engine, AutoplaySettings settings)
    : _engine(engine), _settings(std::move(settings)), _eyes(engine), _startedAt(engine.time.time) {
    _outcome.mission = _settings.mission;
}

// The clock behind all waits and limits here. A player made at engine time 42 reads 3.5 when the
// engine is at 45.5, which is why fields such as _progressAt can start at 0.
float Autoplayer::Now() const {
    return _engine.time.time - _startedAt;
}

// Drops the steady timer, so a point that held still in the last phase does not count for the
// next, and restarts the stall clock. The cooldown is left alone: the new phase still waits out
// the last tap.
void Autoplayer::Enter(Phase phase) {
    _phase = phase;
    _steady.Reset();
    Progress();
}

std::string Autoplayer::WhereOnRoad() const {
    return engine::Format("at {0} m of {1} m", static_cast<int>(std::round(_driver.Station())),
                          static_cast<int>(std::round(_route.Length())));
}

void Autoplayer::Decide(bool completed, std::string reason) {
    _outcome.decided = true;
    _outcome.completed = completed;
    _outcome.phase = _phase;
    _outcome.reason = std::move(reason);
    _outcome.gameTime = Now();
    // Damage and stars are read at the moment of the decision. Without a truck they keep the
    // values Outcome started with.
    if (const game::TruckScript* truck = _truck.Get()) {
        _outcome.damage = truck->GetDamage();
        _outcome.stars = truck->GetStars();
    }
    _decidedAt = Now();
    _hands.LiftAll();
    if (!_settings.logResult)
        return;
    if (completed)
        Debug::Log(_outcome.Line());
    else
        Debug::LogError(_outcome.Line());
}

// Asking again gives the same verdict, as the first call marks the outcome decided. If no level
// was ever found, the reason ends in "the level to load", the text _waitingFor starts with.
const Outcome& Autoplayer::RunEnded() {
    if (!_outcome.decided) {
        Decide(false, engine::Format("the run ended before the mission did, while waiting for {0}",
                                     _waitingFor));
    }
    return _outcome;
}

bool Autoplayer::FindLevel() {
    if (_level)
        return true;
    game::GameController* level = game::GameController::instance.Get();
    if (level == nullptr)
        return false;
    _level = level;
    // The truck the level names comes first; the search by type is for a level that names none.
    _truck = level->truck ? level->truck.Get() : _engine.FindObjectOfType<game::TruckScript>();
    _crane = level->crane;
    _cargo = _engine.FindObjectOfType<game::PickableObject>();
    _hud = game::Gameplay_UiManager::Instance;
    // The road and what stands on it are seen from the start, so whatever moves has been
    // watched for the whole of the loading by the time the truck drives.
    if (game::TruckScript* truck = _truck.Get()) {
        std::string problem;
        const engine::Transform* road = nullptr;
        if (SeeRoad(_engine, &_route, &road, &problem)) {
            // The truck, its cargo, the crane and the road are handed over as things to ignore, or
            // the map could take them for obstacles on the truck's way. The crane is given by its
            // parent transform when it has one.
            ObstacleMap::Ignored ignored;
            ignored.truck = truck->transform;
            ignored.cargo = _cargo ? _cargo->transform : nullptr;
            const game::CraneScript* crane = _crane.Get();
            ignored.crane = crane != nullptr && crane->transform->Parent() != nullptr
                                ? crane->transform->Parent()
                                : (crane != nullptr ? crane->transform : nullptr);
            ignored.road = road;
            _obstacles.Gather(_engine, _route, ignored);
        } else {
            // Not a failure yet: the reason is kept and PrepareDrive reports it when the drive is
            // due, so the earlier phases are still played.
            _roadProblem = problem;
        }
    }
    // Restarts the stall clock, so the loading time is not charged to the first phase.
    Progress();
    return true;
}

// The order matters. The end is checked before the phase handler, so a look that decides starts no
// new gesture; the stall is checked after it, so progress made in this look counts; the hands are
// updated last, so a gesture asked for now goes out with this frame.
void Autoplayer::Look() {
    if (_outcome.decided) {
        // With a linger of 0 the quit comes on the first look after the deciding one; with 5 it
        // comes once 5 s of game time have passed.
        if (_settings.quitWhenDecided && Now() - _decidedAt >= _settings.lingerSeconds)
            _engine.Quit();
        // Still updated after the decision, so that the lift Decide asked for reaches the input.
        _hands.Update(_engine.input);
        return;
    }
    if (!FindLevel()) {
        // Has its own limit because CheckStall is not reached without a level. Nothing has been
        // touched yet, so returning before the hands are updated loses no gesture.
        if (Now() > kLoadSeconds) {
            Decide(false, engine::Format("scene '{0}' shows no classic level (no GameController) "
                                         "to play; give --scene a mission",
                                         _settings.mission));
        }
        return;
    }
    // Skipped when the road could not be read, as nothing was gathered then.
    if (_obstacles.Gathered())
        _obstacles.Observe(_route, Now());
    CheckEnded();
    if (!_outcome.decided) {
        switch (_phase) {
            case Phase::Start:
                LookStart();
                break;
            case Phase::Pick:
                LookPick();
                break;
            case Phase::Drop:
                LookDrop();
                break;
            case Phase::Secure:
                LookSecure();
                break;
            case Phase::Drive:
                LookDrive();
                break;
        }
        CheckStall();
    }
    _hands.Update(_engine.input);
}

// HasEnded does not tell a win from a loss. The win is read from the celebration showing; if it
// has not shown within kEndSeconds, the level counts as lost and the state of the truck and the
// phase supply the reason.
void Autoplayer::CheckEnded() {
    const game::GameController* level = _level.Get();
    if (level == nullptr) {
        Decide(false, "the level went away (it was unloaded or restarted)");
        return;
    }
    if (!level->HasEnded())
        return;
    // _endedAt starts at -1, so only the first look that sees the end stamps it. An end seen at
    // 80.0 is called a failure at 81.0 at the earliest.
    if (_endedAt < 0) {
        _endedAt = Now();
        _hands.LiftAll();
    }
    const game::CameraController* cameras = game::CameraController::instance.Get();
    if (cameras != nullptr && Eyes::Shown(cameras->completeVFX.Get())) {
        Decide(true, "");
        return;
    }
    if (Now() - _endedAt < kEndSeconds)
        return;
    const game::TruckScript* truck = _truck.Get();
    // Causes the truck itself reports come first. The worker is concluded by elimination while
    // driving; no flag is read for it.
    if (truck != nullptr && truck->HasBlasted())
        Decide(false, "the truck was wrecked " + WhereOnRoad());
    else if (truck != nullptr && truck->IsOverloaded())
        Decide(false, "the truck was overloaded by its cargo");
    else if (_phase == Phase::Drive)
        Decide(false, "the truck hit a worker " + WhereOnRoad());
    else
        Decide(false, "the level failed");
}

void Autoplayer::CheckStall() {
    // The clock is moved by finding the level, a change of phase, one more rope attached, or more
    // than a metre of new road. Taps alone do not move it, so tapping a button that does nothing
    // still ends in a stall.
    if (Now() - _progressAt < _settings.stallSeconds)
        return;
    std::string where = _phase == Phase::Drive ? " " + WhereOnRoad() : "";
    Decide(false, engine::Format("no progress for {0} s{1}, waiting for {2}",
                                 static_cast<int>(_settings.stallSeconds), where, _waitingFor));
}

// Called on every look until the tap goes out. True means that a touch was queued, not that the
// game took it, so the handlers ignore the result and watch the level's state instead.
bool Autoplayer::TapWhenSteady(const engine::GameObject* target, const char* waitingFor) {
    // Kept as a bare pointer and quoted later, so pass a string literal.
    _waitingFor = waitingFor;
    // The pause gives the game time to answer before the same button is tried again. After a tap
    // at 10.0 nothing is looked at until 11.0, and the target must then hold still anew, so a
    // second tap comes at about 11.25.
    if (_hands.Busy() || Now() < _cooldownUntil)
        return false;
    glm::vec2 at;
    if (!_eyes.TouchPoint(target, &at)) {
        _steady.Reset();
        return false;
    }
    if (!_steady.Update(at, Now(), kSteadySeconds))
        return false;
    _hands.Tap(at);
    _cooldownUntil = Now() + kTapPause;
    _steady.Reset();
    return true;
}

void Autoplayer::LookStart() {
    const game::GameController& level = *_level;
    const game::TruckScript* truck = _truck.Get();
    // Tested before gameStarted, because cargo already on board skips both Pick and Drop.
    if (truck != nullptr && truck->myPickableObject) {
        Enter(Phase::Secure);  // a first level starts with the cargo on the truck
        return;
    }
    if (level.gameStarted) {
        Enter(Phase::Pick);
        return;
    }
    const game::Gameplay_UiManager* hud = _hud.Get();
    TapWhenSteady(hud != nullptr ? ObjectOf(hud->tapToStart.Get()) : nullptr,
                  "the tap-to-start button");
}

void Autoplayer::LookPick() {
    const game::CraneScript* crane = _crane.Get();
    const game::TruckScript* truck = _truck.Get();
    // Cargo already on the truck goes straight to Secure; cargo hanging on the crane goes to Drop.
    if ((crane != nullptr && crane->isPicked) || (truck != nullptr && truck->myPickableObject)) {
        Enter(truck != nullptr && truck->myPickableObject ? Phase::Secure : Phase::Drop);
        return;
    }
    const game::CraneComponentsController* cockpit =
        game::CraneComponentsController::instance.Get();
    const game::PickDropButton* pick = cockpit != nullptr ? cockpit->pickButton.Get() : nullptr;
    if (pick == nullptr || !pick->IsGreen()) {
        _waitingFor = "the Pick button to turn ready over the cargo";
        // The button has to hold still while it is green, so time spent in another state must not
        // count.
        _steady.Reset();
        return;
    }
    TapWhenSteady(pick->gameObject, "the Pick button to be in reach");
}

void Autoplayer::LookDrop() {
    const game::CraneScript* crane = _crane.Get();
    const game::TruckScript* truck = _truck.Get();
    if (truck != nullptr && truck->myPickableObject) {
        Enter(Phase::Secure);
        return;
    }
    const game::CraneComponentsController* cockpit =
        game::CraneComponentsController::instance.Get();
    const game::PickDropButton* drop = cockpit != nullptr ? cockpit->dropButton.Get() : nullptr;
    const game::CraneHook* hook = crane != nullptr ? crane->craneHook.Get() : nullptr;
    // Green alone is not enough: the hook must also report a drop area, or the tap is held back.
    if (drop == nullptr || !drop->IsGreen() || hook == nullptr ||
        hook->GetDetectedDropArea() == nullptr) {
        _waitingFor = "the Drop button to turn ready over the truck";
        _steady.Reset();
        return;
    }
    TapWhenSteady(drop->gameObject, "the Drop button to be in reach");
}

// Makes at most one gesture a look, in a fixed order: the drive button if it shows, else a rope
// end on the side in view, else the change of side. The camera is therefore moved on only when
// this side offers no end to drag.
void Autoplayer::LookSecure() {
    const game::GameController& level = *_level;
    game::TruckScript* truck = _truck.Get();
    if (truck == nullptr) {
        Decide(false, "the level has no truck to tie the cargo onto");
        return;
    }
    // This is the sign that the drive button took effect; tapping it does not change the phase by
    // itself.
    if (level.currentVehicle.Get() == truck) {
        Enter(Phase::Drive);
        return;
    }
    int attached = 0;
    for (const engine::Ref<game::Rope>& end : truck->allRopeHooks)
        attached += end && end->isAttached ? 1 : 0;
    // Going from 2 ends to 3 is progress, falling from 3 to 2 is not. The count is taken before
    // the cooldown test below, so an end that attaches during the pause still restarts the stall
    // clock.
    if (attached > _attached)
        Progress();
    _attached = attached;
    if (_hands.Busy() || Now() < _cooldownUntil)
        return;

    const game::Gameplay_UiManager* hud = _hud.Get();
    if (hud != nullptr && Eyes::Shown(hud->driveButton.Get())) {
        TapWhenSteady(hud->driveButton.Get(), "the drive button to be in reach");
        return;
    }
    // A rope end offered on this side: its ring shows and a finger reaches it.
    const game::Rope* offered = nullptr;
    glm::vec2 from{0};
    // Takes the first end in list order that is free, at rest and within reach.
    for (const engine::Ref<game::Rope>& ref : truck->allRopeHooks) {
        const game::Rope* end = ref.Get();
        if (end == nullptr || end->isAttached || end->IsSnapping() || end->IsHeld() ||
            !Eyes::Shown(ObjectOf(end->ringInCanvas.Get())))
            continue;
        if (_eyes.TouchPoint(end->gameObject, &from)) {
            offered = end;
            break;
        }
    }
    if (offered != nullptr) {
        _waitingFor = "the side camera to settle on the rope ends";
        if (!_steady.Update(from, Now(), kSteadySeconds))
            return;
        // The free anchor whose circle shows nearest the rope end on the screen.
        const game::PickableObject* cargo = _cargo.Get();
        const engine::GameObject* side =
            cargo != nullptr ? cargo->currentRopePlacer.Get() : nullptr;
        glm::vec2 best{0};
        // Stands for "none found". Distances on the screen are far smaller, so a value still above
        // 1e29 after the loop means that no anchor qualified, or that there was no side to search.
        float bestDistance = 1e30f;
        if (side != nullptr) {
            for (const game::Hook* anchor : side->GetComponentsInChildren<game::Hook>()) {
                glm::vec2 at;
                if (!anchor->isEmpty || !_eyes.WidgetPoint(ObjectOf(anchor->circle.Get()), &at))
                    continue;
                // With the rope end at (400, 600), a circle at (430, 640) is 50 away and one at
                // (400, 500) is 100 away, so the first is chosen.
                const float distance = glm::distance(at, from);
                if (distance < bestDistance) {
                    bestDistance = distance;
                    best = at;
                }
            }
        }
        if (bestDistance > 1e29f) {
            _waitingFor = "a free anchor's circle on the side offered";
            return;
        }
        // Whether the end caught is not checked here: a later look either counts it as attached or
        // finds it offered again.
        _hands.Drag(from, best, kDragFrames);
        _cooldownUntil = Now() + kDragPause;
        _steady.Reset();
        return;
    }
    if (hud != nullptr && Eyes::Shown(hud->changeCamButton.Get())) {
        TapWhenSteady(hud->changeCamButton.Get(), "the change-side button to be in reach");
        return;
    }
    _waitingFor = "a rope end to be offered";
}

// False means either "not yet" or "never"; in the second case Decide has already been called.
// LookDrive repeats it until it succeeds, and only then are the pedal points, the plan and the
// driver ready for use.
bool Autoplayer::PrepareDrive() {
    const game::Gameplay_UiManager* hud = _hud.Get();
    game::TruckScript* truck = _truck.Get();
    if (hud == nullptr || truck == nullptr) {
        Decide(false, "the level has no HUD or no truck to drive");
        return false;
    }
    if (_route.Empty()) {
        Decide(false, _roadProblem.empty() ? "the road could not be read" : _roadProblem);
        return false;
    }
    if (!_controls)
        _controls = hud->driveMobileButtons;
    if (!_scheme)
        _scheme = _engine.FindObjectOfType<game::ControlSelection>();
    const engine::DriveButtons* controls = _controls.Get();
    const game::ControlSelection* scheme = _scheme.Get();
    if (controls == nullptr) {
        Decide(false, "the HUD has no driving controls (Gameplay_UiManager.driveMobileButtons)");
        return false;
    }
    // The buttons scheme: a pedal for the gas and buttons for the steering. Another scheme
    // is switched with its button, as a player may.
    if (scheme != nullptr && scheme->Controls() != 0) {
        // With no scheme chosen this is -1, which leads to no button. Otherwise the button at the
        // current scheme's own index is tapped, and the test is repeated on later looks until
        // scheme 0 is in use.
        const int shown = scheme->Controls().value_or(-1);
        const engine::GameObject* button =
            shown >= 0 && shown < static_cast<int>(scheme->buttons.size())
                ? scheme->buttons[static_cast<size_t>(shown)].Get()
                : nullptr;
        TapWhenSteady(button, "the control scheme button");
        return false;
    }
    const engine::GameObject* gas = ObjectOf(
        scheme != nullptr && scheme->peddle ? scheme->peddle.Get() : controls->gasButton.Get());
    _waitingFor = "the pedals and steering buttons to show";
    // These points are read only here and pressed for the whole drive, so all four must be
    // reachable in the same look. A miss may leave some filled in; the next try starts over from
    // the gas.
    if (!_eyes.TouchPoint(gas, &_pedals.gas) ||
        !_eyes.TouchPoint(ObjectOf(controls->brakeButton.Get()), &_pedals.brake) ||
        !_eyes.TouchPoint(ObjectOf(controls->leftButton.Get()), &_pedals.left) ||
        !_eyes.TouchPoint(ObjectOf(controls->rightButton.Get()), &_pedals.right))
        return false;
    const engine::VehicleController* vehicle = truck->GetVehicleController();
    if (vehicle == nullptr) {
        Decide(false, "the truck has no vehicle controller to drive");
        return false;
    }
    // The planner and the driver get the same shape, so the room planned for is the room driven
    // with.
    const TruckShape shape = ShapeOf(*truck);
    _plan.Prepare(_route, shape);
    _driver.Begin(HandlingOf(*vehicle), shape);
    _driveReady = true;
    // Already due, so the first drive look makes a plan before the driver steers by it.
    _replanAt = 0;
    return true;
}

void Autoplayer::LookDrive() {
    if (!_driveReady && !PrepareDrive())
        return;
    game::TruckScript* truck = _truck.Get();
    const engine::VehicleController* vehicle = truck->GetVehicleController();
    const engine::DriveButtons* controls = _controls.Get();
    if (vehicle == nullptr || controls == nullptr) {
        Decide(false, "the truck or its driving controls went away");
        return;
    }
    const glm::vec3 position = truck->transform->Position();
    const glm::vec3 forward = truck->transform->Forward();
    DriveView view;
    // The drive is worked out on the ground plane, with world x and z as its two axes.
    view.position = {position.x, position.z};
    const glm::vec2 flat{forward.x, forward.z};
    // A truck pointing almost straight up or down has no heading on the ground; the fixed
    // direction avoids normalizing a vector of near zero length.
    view.forward = glm::length(flat) > 1e-4f ? glm::normalize(flat) : glm::vec2(0, 1);
    view.speed = vehicle->Speed();
    view.steer = controls->SteerInput();
    view.time = Now();
    // Between plans the driver follows the last one, but it is given the obstacles as observed in
    // the current look.
    if (Now() >= _replanAt) {
        const RoutePlace place = _route.Locate(view.position);
        _plan.Plan(_route, _obstacles.All(), place.station, place.offset, Now());
        _replanAt = Now() + kReplanSeconds;
    }
    const DriveCommand command = _driver.Look(view, _route, _plan, _obstacles.All());
    WorkPedals(command, view.steer, _pedals, _hands);
    // Only new ground counts, so rocking to and fro or backing off does not hold off the stall
    // limit. With a best of 40.0 m, 41.0 is not enough and 41.1 is.
    if (_driver.Station() > _bestStation + 1) {
        _bestStation = _driver.Station();
        Progress();
    }
    _waitingFor = _driver.HoldingBack() != nullptr ? _driver.HoldingBack()
                                                   : "the truck to get along the road";
    // Where the truck's nose meets what blocks the road.
    if (_driver.RoadBlocked() && Now() - _progressAt > kBlockedSeconds) {
        Decide(false, engine::Format(
                          "the road is blocked at {0} m of {1} m: nothing moved out "
                          "of the way in {2} s",
                          static_cast<int>(std::round(_plan.BlockedAt() + _driver.Shape().front)),
                          static_cast<int>(std::round(_route.Length())),
                          static_cast<int>(kBlockedSeconds)));
        return;
    }
    // The cargo is seen lying off the truck: the level is lost even if nothing says so.
    const game::PickableObject* cargo = _cargo.Get();
    // The distance is taken in three dimensions, so cargo that dropped far below the truck counts
    // as well as cargo left behind.
    const engine::GameObject* body = cargo != nullptr ? cargo->myObject.Get() : nullptr;
    if (body != nullptr && glm::distance(body->transform->Position(), position) > kCargoFallen) {
        Decide(false, "the cargo fell off the truck " + WhereOnRoad());
    }
}

}  // namespace autoplay
