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

#include "bench/shipped_run.h"
#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"

namespace {

// A quiet run of the shipped game (every load and unload logs a line) that loads and unloads
// one scene at a time.
class SceneLoads : public benchrun::ShippedRun {
  public:
    SceneLoads() : ShippedRun(/*quiet=*/true) {}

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
    SceneLoads run;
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
