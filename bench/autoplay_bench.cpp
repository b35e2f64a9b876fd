// The autoplay player on mission_01, headless, from the scene's load to the finish, each
// repetition a fresh run of the shipped game (an in-memory store, the scriptable SDK
// stand-ins): the wall time of a whole mission and the game time it covers per second of
// wall time (game_per_wall; the goal is 300 or more in a release build).
#include <benchmark/benchmark.h>

#include <limits>
#include <memory>
#include <string>

#include "bench/shipped_run.h"
#include "engine/core/engine.h"
#include "engine/platform/app_loop.h"
#include "tools/autoplay/autoplay_backend.h"

namespace {

void BM_MissionAutoplay(benchmark::State& state) {
    double gameSeconds = 0;
    int completed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<benchrun::ShippedRun>();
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
