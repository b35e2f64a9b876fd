// The autoplay player's looks through the menu allocate nothing but when they find the menu's
// screens: three missions from the splash on a fresh store (the garage's welcome before the
// first two, the mission list for the third), in-process, with each look outside a level
// counted by the step it was in (a look that finds a screen, moves to another step or ends
// the run may write a line or keep what it found, and is left out, as is the look that hands
// the engine the run's first touch: the engine's input queue grows to take it, once).
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/app_loop.h"
#include "engine/platform/sdk/test_sdk.h"
#include "engine/prefs/player_prefs.h"
#include "game/flow/game_start.h"
#include "kit/utils/kite_services.h"
#include "support/allocation/allocation_counter.h"
#include "tests/tools/autoplay/autoplay_fixture.h"
#include "tools/autoplay/menu_player.h"

namespace {

constexpr int kPhases = 6;

class CountingBackend final : public engine::AppBackend {
  public:
    CountingBackend(std::unique_ptr<engine::AppBackend> inner, engine::Engine& engine,
                    autoplay::MenuRunSettings settings)
        : _inner(std::move(inner)), player(engine, std::move(settings)) {}

    bool Init(engine::Engine& engine, std::string* error) override {
        return _inner->Init(engine, error);
    }
    float NewFrame(engine::Engine& engine) override {
        const float dt = _inner->NewFrame(engine);
        if (engine.QuitRequested())
            return dt;
        const autoplay::MenuPhase before = player.Phase();
        const int found = player.Screens().FoundCount();
        const size_t lines = log.lines.size();
        cqtest::CountAllocations count;
        player.Look();
        const long allocated = count.Count();
        const bool firstTouch = !_touched && player.Fingers().Busy();
        _touched = _touched || player.Fingers().Busy();
        const bool wroteLine = log.lines.size() != lines;
        if (found == player.Screens().FoundCount() && before == player.Phase() && !firstTouch &&
            !wroteLine && before != autoplay::MenuPhase::Level && !player.Result().decided) {
            const int phase = static_cast<int>(before);
            ++looks[phase];
            allocating[phase] += allocated > 0 ? 1 : 0;
        }
        return dt;
    }
    void Render(engine::Engine& engine) override { _inner->Render(engine); }
    void Shutdown(engine::Engine& engine) override { _inner->Shutdown(engine); }

  private:
    std::unique_ptr<engine::AppBackend> _inner;
    engine::LogCapture log;
    bool _touched = false;

  public:
    autoplay::MenuPlayer player;
    std::array<int, kPhases> looks{};
    std::array<int, kPhases> allocating{};
};

using MenuLooks = autoplaytest::AutoplayTest;

TEST_F(MenuLooks, AllocateNothingOnceTheScreensAreFound) {
    engine::PlayerPrefs prefs(store);
    engine::Engine engine;
    engine::sdk::TestSdk sdk;
    Kite::ServicesBinding kit{engine};
    engine.prefs = &prefs;
    sdk.Install(engine);
    std::string error;
    ASSERT_TRUE(engine.scenes.LoadBuildOrder(&error)) << error;
    ASSERT_TRUE(game::StartGame(engine, &error)) << error;
    engine.scenes.LoadScene(engine.scenes.SceneNameByBuildIndex(0));
    engine::AppOptions app;
    app.headless = true;
    app.headlessFrameCap = std::numeric_limits<int>::max();
    autoplay::MenuRunSettings settings;
    settings.missions = 3;
    CountingBackend backend(engine::MakeBackend(app), engine, settings);
    engine::RunApp(engine, backend, app);
    const autoplay::MenuRun& run = backend.player.RunEnded();
    ASSERT_EQ(run.ExitCode(), 0) << run.failure;
    for (autoplay::MenuPhase phase :
         {autoplay::MenuPhase::Menu, autoplay::MenuPhase::Welcome, autoplay::MenuPhase::Missions,
          autoplay::MenuPhase::Result, autoplay::MenuPhase::Collect}) {
        const int index = static_cast<int>(phase);
        SCOPED_TRACE(autoplay::MenuPhaseName(phase));
        EXPECT_GT(backend.looks[index], 10) << "too few looks counted to show anything";
        EXPECT_EQ(backend.allocating[index], 0) << "of " << backend.looks[index] << " looks";
    }
}

}  // namespace
