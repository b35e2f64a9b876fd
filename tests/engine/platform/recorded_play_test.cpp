// A real play of mission_01 (taps on the start screen, Pick and Drop, a rope end dragged onto
// its anchor) goes through the recording backend into a file; a fresh run of the same game
// replaying that file ends in the same state, object for object and entry for entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/data/dump.h"
#include "engine/platform/app_loop.h"
#include "engine/platform/headless_backend.h"
#include "engine/platform/recording_backend.h"
#include "engine/platform/recording_reader.h"
#include "engine/platform/replay_backend.h"
#include "engine/platform/sdk/test_sdk.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "game/crane/crane_hook.h"
#include "game/crane/crane_script.h"
#include "game/crane/hook.h"
#include "game/crane/pickable_object.h"
#include "game/crane/rope.h"
#include "game/flow/game_start.h"
#include "game/flow/gameplay_ui_manager.h"
#include "game/truck/truck_script.h"
#include "kit/utils/kite_services.h"
#include "support/player.h"
#include "support/temp_assets.h"

namespace {

// The game as shipped, headless, on an in-memory store, mission_01 loaded alone.
struct ShippedRun {
    engine::PlayerPrefs prefs{engine::PlayerPrefs::kInMemory};
    engine::Engine engine;
    engine::sdk::TestSdk sdk;
    Kite::ServicesBinding kit{engine};

    ShippedRun() {
        engine.prefs = &prefs;
        sdk.Install(engine);
        std::string error;
        EXPECT_TRUE(game::StartGame(engine, &error)) << error;
        EXPECT_TRUE(engine.scenes.LoadScene("mission_01"));
    }
};

// A finger that plays a script: each step waits for its moment, then taps or drags between
// points it aims at when the step begins. It queues pointers in its NewFrame, as a person's
// hand reaches the run through a window; once the script is done and a second has passed, it
// asks the run to quit.
class ScriptedHands final : public engine::AppBackend {
  public:
    struct Step {
        std::function<bool()> ready;
        std::function<bool(glm::vec2* from, glm::vec2* to)> aim;  // FROM == TO: a tap
        int frames = 1;                                           // of the drag's move
    };

    ScriptedHands(engine::AppBackend& inner, std::vector<Step> steps)
        : _inner(inner), _steps(std::move(steps)) {}

    bool Init(engine::Engine& engine, std::string* error) override {
        return _inner.Init(engine, error);
    }
    void Render(engine::Engine& engine) override { _inner.Render(engine); }
    void Shutdown(engine::Engine& engine) override { _inner.Shutdown(engine); }

    float NewFrame(engine::Engine& engine) override {
        const float seconds = _inner.NewFrame(engine);
        if (_next == _steps.size()) {
            if (++_framesAfter == 60)
                engine.Quit();
            return seconds;
        }
        Step& step = _steps[_next];
        if (_moved < 0) {
            if (!step.ready())
                return seconds;
            if (!step.aim(&_from, &_to)) {
                engine.Quit();  // the aim has said what is wrong
                return seconds;
            }
            engine.input.QueuePointerDown(0, _from);
            _moved = 0;
        } else if (_from != _to && _moved < step.frames) {
            ++_moved;
            engine.input.QueuePointerMove(0, _from + (_to - _from) * (float(_moved) / step.frames));
        } else {
            engine.input.QueuePointerUp(0, _to);
            _moved = -1;
            ++_next;
        }
        return seconds;
    }

    bool Done() const { return _next == _steps.size(); }

  private:
    engine::AppBackend& _inner;
    std::vector<Step> _steps;
    size_t _next = 0;
    int _moved = -1;  // frames of the current gesture moved so far; -1 before its press
    int _framesAfter = 0;
    glm::vec2 _from{0}, _to{0};
};

// Waits SECONDS of game time from the moment CONDITION first holds.
std::function<bool()> After(engine::Engine& engine, std::function<bool()> condition,
                            float seconds) {
    return [&engine, condition = std::move(condition), seconds, since = -1.0f]() mutable {
        if (since < 0 && condition())
            since = engine.time.time;
        return since >= 0 && engine.time.time >= since + seconds;
    };
}

class RecordedPlay : public ::testing::Test {
  public:
    std::string dir = cqtest::MakeTempDir("cq-recorded-play");
    std::string file = dir + "/mission_01.rec";
    ~RecordedPlay() override { std::filesystem::remove_all(dir); }
};

// mission_01's rope end the script ties, and the crane's buttons.
constexpr const char* kRopeEnd = "Truck1/Bed/Securing/RopeHooks/Left/RopeEnd1";
constexpr const char* kPickButton =
    "ClassicLevel/CraneRig/Crane/Turret/MainArm/Cockpit/ButtonControls/PickButton";
constexpr const char* kDropButton =
    "ClassicLevel/CraneRig/Crane/Turret/MainArm/Cockpit/ButtonControls/DropButton";

std::vector<ScriptedHands::Step> PlayToTheFirstRope(engine::Engine& engine,
                                                    cqtest::Player& player) {
    auto tap = [&player](std::function<std::string()> path) {
        return [&player, path](glm::vec2* from, glm::vec2* to) {
            return player.ScreenPointOf(path(), from) && (*to = *from, true);
        };
    };
    auto hud = [](const char* widget) {
        return [widget] {
            game::Gameplay_UiManager* hud = game::Gameplay_UiManager::Instance.Get();
            return hud != nullptr ? hud->gameObject->Path() + "/" + widget : std::string(widget);
        };
    };
    auto hook = [&engine] { return engine.FindObjectOfType<game::CraneScript>()->craneHook.Get(); };
    auto truck = [&engine] { return engine.FindObjectOfType<game::TruckScript>(); };
    auto always = [] { return true; };
    // The rope end onto the free anchor nearest it whose circle shows.
    auto tie = [&engine, &player](glm::vec2* from, glm::vec2* to) {
        engine::GameObject* rope = engine.Find(kRopeEnd);
        game::Hook* nearest = nullptr;
        for (game::Hook* anchor : engine.FindObjectsOfType<game::Hook>()) {
            const engine::Image* circle = anchor->circle.Get();
            if (!anchor->isEmpty || circle == nullptr || !circle->gameObject->ActiveInHierarchy())
                continue;
            if (nearest == nullptr ||
                glm::distance(anchor->hookModel->Position(), rope->transform->Position()) <
                    glm::distance(nearest->hookModel->Position(), rope->transform->Position()))
                nearest = anchor;
        }
        if (nearest == nullptr) {
            ADD_FAILURE() << "no anchor circle is shown for " << kRopeEnd;
            return false;
        }
        const glm::vec3 at =
            engine::Camera::Main(engine)->WorldToScreenPoint(nearest->hookModel->Position());
        *to = {at.x, at.y};
        return player.ScreenPointOf(kRopeEnd, from);
    };
    return {
        {After(engine, always, 1), tap(hud("TapToStart"))},
        {After(
             engine, [=] { return hook()->GetDetectedPickable() != nullptr; }, 1.5f),
         tap([] { return std::string(kPickButton); })},
        {After(
             engine, [=] { return hook()->GetDetectedDropArea() != nullptr; }, 0.5f),
         tap([] { return std::string(kDropButton); })},
        {After(
             engine, [=] { return truck()->myPickableObject.Get() != nullptr; }, 2),
         tie, 10},
    };
}

TEST_F(RecordedPlay, AReplayOfARealPlayEndsInTheSameStateAsThePlay) {
    nlohmann::json played;
    int frames = 0;
    {
        ShippedRun run;
        cqtest::Player player(run.engine);
        engine::HeadlessBackend headless;
        ScriptedHands hands(headless, PlayToTheFirstRope(run.engine, player));
        engine::RecordingHeader header;
        header.scene = "mission_01";
        header.ads = "watch";
        engine::RecordingBackend recorder(hands, file, header);
        engine::AppOptions app;
        app.headless = true;
        app.frames = 3000;  // a stall ends the run, and the checks below say so
        ASSERT_EQ(engine::RunApp(run.engine, recorder, app), 0);
        ASSERT_EQ(recorder.Problem(), "");
        ASSERT_TRUE(hands.Done()) << "the script played to its end";
        int tied = 0;
        for (const engine::Ref<game::Rope>& end :
             run.engine.FindObjectOfType<game::TruckScript>()->allRopeHooks)
            tied += end && end->isAttached ? 1 : 0;
        ASSERT_EQ(tied, 1) << "the cargo is on the truck and one rope end is tied";
        frames = recorder.FramesRecorded();
        played = engine::DumpState(run.engine);
    }

    std::string error;
    std::optional<engine::Recording> recording = engine::ReadRecording(file, &error);
    ASSERT_TRUE(recording) << error;
    EXPECT_EQ(static_cast<int>(recording->frames.size()), frames);
    int presses = 0;
    for (const engine::RecordedEvent& event : recording->events)
        presses += event.kind == engine::RecordedEvent::Kind::PointerDown ? 1 : 0;
    EXPECT_EQ(presses, 4) << "three taps and a drag";

    ShippedRun replay;
    engine::HeadlessBackend headless;
    engine::ReplayBackend replayer(headless, *recording, false);
    engine::AppOptions app;
    app.headless = true;
    app.frames = 100000;  // the recording's end stops it
    ASSERT_EQ(engine::RunApp(replay.engine, replayer, app), 0);
    EXPECT_EQ(replayer.FramesReplayed(), frames);
    EXPECT_EQ(engine::DumpState(replay.engine), played);
}

}  // namespace
