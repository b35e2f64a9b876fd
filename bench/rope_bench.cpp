// One step of a crane-sized rope: 40 particles, 10 relaxation passes, top pinned to the
// arm and the end swinging free.
#include <cmath>

#include <benchmark/benchmark.h>

#include "engine/rope/rope_solver.h"

static void BM_Rope40(benchmark::State& state) {
    engine::RopeSettings settings;
    settings.resolution = 0.25f;
    settings.restLength = 39 * settings.resolution;  // 40 particles
    settings.iterations = 10;
    engine::RopeSolver rope;
    rope.Build(settings, glm::vec3(0, 20, 0), glm::vec3(1, -1, 0));
    float t = 0;
    for (auto _ : state) {
        t += 0.02f;
        rope.Pin(engine::RopeEnd::Start, glm::vec3(std::sin(t), 20, 0));
        rope.Step(0.02f);
        benchmark::DoNotOptimize(rope.Positions().data());
    }
    state.counters["particles"] = static_cast<double>(rope.ParticleCount());
}
BENCHMARK(BM_Rope40);
