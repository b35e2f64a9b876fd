// Loading a mission's level scene, as `--scene mission_NN` loads it in a headless run of the
// shipped game (started as the app starts it, in-memory store, scriptable SDKs): the scene
// file parsed, its objects built from the prefab templates, references resolved and every
// component woken (Awake, OnEnable). Each repetition is a warm load, prefab templates already
// built by an earlier one; `cold_ms` is the first load of the run, which builds them too.
// Unloading between loads is outside the measurement. One benchmark per entry of
// GameData.allClassicMissions, named by its scene: BM_MissionSceneLoad/mission_01. Goal: at
// most 30 ms each.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/sdk/test_sdk.h"
#include "engine/prefs/player_prefs.h"
#include "game/flow/game_start.h"
#include "kit/utils/kite_services.h"

namespace {

class ShippedRun {
  public:
    engine::PlayerPrefs prefs{engine::PlayerPrefs::kInMemory};
    std::unique_ptr<engine::Engine> e = std::make_unique<engine::Engine>();
    engine::sdk::TestSdk sdk;
    std::unique_ptr<Kite::ServicesBinding> kit;
    std::string problem;

    ShippedRun() {
        // Every load and unload logs a line: errors only, so the figures stay readable.
        engine::Log::SetStderrLevel(engine::LogLevel::Warning);
        e->prefs = &prefs;
        sdk.Install(*e);
        kit = std::make_unique<Kite::ServicesBinding>(*e);
        game::StartGame(*e, &problem);
    }
    ~ShippedRun() {
        kit.reset();
        e.reset();
        engine::Log::SetStderrLevel(engine::LogLevel::Debug);
    }

    // Parse, build and wake SCENE at once, as a frame start carries out a LoadScene.
    bool Load(const std::string& scene) {
        if (!e->scenes.LoadScene(scene, engine::LoadSceneMode::Additive))
            return false;
        e->scenes.Tick();
        return e->scenes.GetSceneByName(scene) != nullptr;
    }
    void Unload(const std::string& scene) {
        e->scenes.UnloadSceneAsync(scene);
        e->Step();  // the unload, then what its destruction left for the end of the frame
    }
};

void BM_MissionSceneLoad(benchmark::State& state, const std::string& scene) {
    ShippedRun run;
    if (!run.problem.empty()) {
        state.SkipWithError(run.problem.c_str());
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    const bool loaded = run.Load(scene);
    const std::chrono::duration<double, std::milli> cold = std::chrono::steady_clock::now() - start;
    if (!loaded) {
        state.SkipWithError(("the scene " + scene + " did not load").c_str());
        return;
    }
    run.Unload(scene);
    for (auto _ : state) {
        if (!run.Load(scene)) {
            state.SkipWithError(("the scene " + scene + " did not load").c_str());
            break;
        }
        state.PauseTiming();
        run.Unload(scene);
        state.ResumeTiming();
    }
    state.counters["cold_ms"] = cold.count();
}

// The missions' scenes in GameData order, read before the benchmarks run; a designer-data
// file that cannot be read registers one benchmark that says so.
std::vector<std::string> MissionScenes(std::string* problem) {
    const std::string path = std::string(CQ_ASSETS_DIR) + "/resources/GameData.json";
    std::vector<std::string> scenes;
    try {
        const nlohmann::json data = nlohmann::json::parse(std::ifstream(path));
        for (const nlohmann::json& mission : data.at("data").at("allClassicMissions"))
            scenes.push_back(mission.at("sceneName").get<std::string>());
    } catch (const std::exception& error) {
        *problem = path + ": the missions cannot be listed (" + error.what() + ")";
    }
    return scenes;
}

const bool kRegistered = [] {
    std::string problem;
    for (const std::string& scene : MissionScenes(&problem)) {
        benchmark::RegisterBenchmark(
            ("BM_MissionSceneLoad/" + scene).c_str(),
            [scene](benchmark::State& state) { BM_MissionSceneLoad(state, scene); })
            ->Unit(benchmark::kMillisecond);
    }
    if (!problem.empty()) {
        benchmark::RegisterBenchmark("BM_MissionSceneLoad", [problem](benchmark::State& state) {
            state.SkipWithError(problem.c_str());
        });
    }
    return true;
}();

}  // namespace
