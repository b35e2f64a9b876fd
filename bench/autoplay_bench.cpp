// The autoplay player on mission_01, headless, from the scene's load to the finish, each
// repetition a fresh run of the shipped game (an in-memory store, the scriptable SDK
// stand-ins): the wall time of a whole mission and the game time it covers per second of
// wall time (game_per_wall; the goal is 300 or more in a release build).
#include <benchmark/benchmark.h>

#include <limits>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/platform/app_loop.h"
#include "engine/platform/sdk/test_sdk.h"
#include "engine/prefs/player_prefs.h"
#include "game/flow/game_start.h"
#include "kit/utils/kite_services.h"
#include "tools/autoplay/autoplay_backend.h"

namespace {

// One run of the game, started as the app starts it, with nothing loaded yet.
class ShippedRun {
  public:
    engine::PlayerPrefs prefs{engine::PlayerPrefs::kInMemory};
    std::unique_ptr<engine::Engine> e = std::make_unique<engine::Engine>();
    engine::sdk::TestSdk sdk;
    std::unique_ptr<Kite::ServicesBinding> kit;
    std::string problem;

    ShippedRun() {
        e->prefs = &prefs;
        sdk.Install(*e);
        kit = std::make_unique<Kite::ServicesBinding>(*e);
        game::StartGame(*e, &problem);
    }
    ~ShippedRun() {
        kit.reset();
        e.reset();
    }
};

void BM_MissionAutoplay(benchmark::State& state) {
    double gameSeconds = 0;
    int completed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<ShippedRun>();
        if (!run->problem.empty()) {
            state.SkipWithError(run->problem.c_str());
            return;
        }
        state.ResumeTiming();
        run->e->scenes.LoadScene("mission_01");
        engine::AppOptions app;
        app.headless = true;
        app.headlessFrameCap = std::numeric_limits<int>::max();
        autoplay::AutoplaySettings settings;
        settings.mission = "mission_01";
        autoplay::AutoplayBackend backend(engine::MakeBackend(app), *run->e, settings);
        engine::RunApp(*run->e, backend, app);
        const autoplay::Outcome& outcome = backend.Player().RunEnded();
        gameSeconds += outcome.gameTime;
        completed += outcome.completed ? 1 : 0;
        state.PauseTiming();
        run.reset();
        state.ResumeTiming();
    }
    state.counters["game_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
    state.counters["game_per_wall"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["completed"] = benchmark::Counter(completed, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MissionAutoplay)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
