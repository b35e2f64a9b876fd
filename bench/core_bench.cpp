// Costs of the engine core: one frame of many behaviours, loading a large scene.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/core/engine.h"

namespace {

class Spinner : public engine::Behaviour {
  public:
    float angle = 0;
    int ticks = 0;
    void Update() override { angle += GetEngine().time.deltaTime; }
    engine::Routine Count() {
        while (true) {
            co_await engine::NextFrame{};
            ++ticks;
        }
    }
};

// One frame of 10,000 active behaviours, each with an Update and a running routine.
void BM_FrameDispatch10k(benchmark::State& state) {
    engine::Engine engine;
    engine::Scene& scene = engine.scenes.CreateScene("bench");
    for (int i = 0; i < 10000; ++i) {
        auto* spinner = engine.CreateGameObject("S", scene)->AddComponent<Spinner>();
        spinner->StartCoroutine(spinner->Count());
    }
    engine.Step(3);  // warm up: Start calls, list growth
    for (auto _ : state)
        engine.Frame(engine::Engine::kHeadlessFrameTime);
    state.counters["behaviours"] = static_cast<double>(engine.UpdateCount());
}
BENCHMARK(BM_FrameDispatch10k)->Unit(benchmark::kMicrosecond);

// Parse, build and wake a 2,000-object scene (200 roots of 10 objects with a component).
void BM_SceneLoad2k(benchmark::State& state) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "cq-bench-assets";
    std::filesystem::create_directories(dir / "scenes");
    {
        std::ofstream file(dir / "scenes" / "big.json");
        file << "{\"objects\": [";
        for (int root = 0; root < 200; ++root) {
            file << (root ? "," : "") << "{\"name\": \"R" << root << "\", \"position\": [" << root
                 << ", 0, 0], \"children\": [";
            for (int child = 0; child < 9; ++child)
                file << (child ? "," : "") << "{\"name\": \"C" << child
                     << "\", \"rotation\": [0, 45, 0], \"scale\": [1, 2, 1]}";
            file << "]}";
        }
        file << "]}";
    }
    engine::EngineSettings settings;
    settings.assetsDir = dir.string();
    for (auto _ : state) {
        engine::Engine engine(settings);
        engine.scenes.LoadScene("big");
        engine.Frame(engine::Engine::kHeadlessFrameTime);
        benchmark::DoNotOptimize(engine.scenes.GetActiveScene());
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SceneLoad2k)->Unit(benchmark::kMillisecond);

}  // namespace
