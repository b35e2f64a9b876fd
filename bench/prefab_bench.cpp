// Instantiating a prefab into a running headless engine: truck 5 (a variant of the base
// truck, with its wheels, lights and effects from shared prefabs), copied from its cached
// build and woken, then (after a frame outside the measurement) taken down again.
// Levels instantiate trucks and cargo while they play, so this is a cost the player waits on.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/data/scene_builder.h"

namespace {

void BM_InstantiatePrefab(benchmark::State& state) {
    engine::Engine e;
    e.scenes.CreateScene("yard");
    for (auto _ : state) {
        engine::GameObject* truck = engine::SceneBuilder::InstantiatePrefab(e, "trucks/truck_5");
        if (truck == nullptr) {
            state.SkipWithError("trucks/truck_5 did not instantiate");
            break;
        }
        state.PauseTiming();
        e.Step();  // its Start calls, as the frame after an instantiation runs them
        state.ResumeTiming();
        e.DestroyImmediate(*truck);
    }
}
BENCHMARK(BM_InstantiatePrefab)->Unit(benchmark::kMillisecond);

}  // namespace
