// One frame of 10,000 running tweens: moves, rotations, scales and value tweens in equal
// parts, each on its own object, endless yoyo loops so none ends during the measurement.
#include <benchmark/benchmark.h>

#include <glm/vec3.hpp>

#include "engine/core/engine.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_runner.h"

static void BM_Tweens10k(benchmark::State& state) {
    engine::Engine engine;
    engine.scenes.CreateScene("bench");
    engine.AddModule<engine::TweenRunner>();
    float sink = 0;
    constexpr int kTweens = 10000;
    for (int i = 0; i < kTweens; ++i) {
        engine::Transform* t = engine.CreateGameObject("t")->transform;
        const float f = static_cast<float>(i % 97);
        engine::TweenHandle h;
        switch (i % 4) {
            case 0:
                h = engine::Tween::LocalMove(t, glm::vec3(f, 1, 2), 2);
                break;
            case 1:
                h = engine::Tween::Rotate(t, glm::vec3(0, f, 30), 2);
                break;
            case 2:
                h = engine::Tween::Scale(t, 1 + f, 2);
                break;
            default:
                h = engine::Tween::Float(t->gameObject, 0, f, 2, [&sink](float v) { sink += v; });
                break;
        }
        h.SetLoops(engine::kInfiniteLoops, engine::LoopType::Yoyo);
    }
    engine.Step(2);  // warm-up: every tween has started
    for (auto _ : state) {
        engine.Step(1);
    }
    benchmark::DoNotOptimize(sink);
    state.counters["tweens"] =
        static_cast<double>(engine.GetModule<engine::TweenRunner>()->AliveCount());
}
BENCHMARK(BM_Tweens10k)->Unit(benchmark::kMicrosecond);
