// One frame of the play screen's classic list while a finger drags it: the shipped screen
// (ui/mode_selection) with its cards cloned from the designer data, laid out, its pointer
// handled, scrolled and its draw list rebuilt, headless (no GL). BM_MissionList100 runs on a
// copy of the shipped assets whose designer data lists a hundred classic missions (the
// shipped twelve over and over); BM_MissionList12 on the shipped twelve.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/scene_builder.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/data/game_data_manager.h"
#include "game/flow/game_start.h"
#include "game/modes/ui_mode_selection.h"

namespace {

namespace fs = std::filesystem;

// A copy of the shipped assets with MISSIONS classic missions; removed when it goes.
class AssetsWithMissions {
  public:
    explicit AssetsWithMissions(int missions) {
        _dir = fs::temp_directory_path() / ("cq_mission_list_" + std::to_string(missions));
        fs::remove_all(_dir);
        fs::copy(CQ_ASSETS_DIR, _dir, fs::copy_options::recursive);
        const fs::path data = _dir / "resources" / "GameData.json";
        nlohmann::json asset = nlohmann::json::parse(std::ifstream(data));
        nlohmann::json& list = asset["data"]["allClassicMissions"];
        const nlohmann::json shipped = list;
        list = nlohmann::json::array();
        for (int i = 0; i < missions; ++i)
            list.push_back(shipped[static_cast<size_t>(i) % shipped.size()]);
        std::ofstream(data) << asset.dump(2);
    }
    ~AssetsWithMissions() { fs::remove_all(_dir); }
    std::string Dir() const { return _dir.string(); }

  private:
    fs::path _dir;
};

void MissionListFrame(benchmark::State& state, int missions) {
    engine::Log::SetStderrLevel(engine::LogLevel::Warning);  // headless: no sprites to draw
    AssetsWithMissions assets(missions);
    engine::PlayerPrefs prefs(engine::PlayerPrefs::kInMemory);
    prefs.SetInt("CurrentClassicMissionNo", missions / 2);
    engine::EngineSettings settings;
    settings.assetsDir = assets.Dir();
    engine::Engine engine(settings);
    engine.prefs = &prefs;
    std::string problem;
    if (!game::StartGame(engine, &problem)) {
        state.SkipWithError(problem.c_str());
        return;
    }
    engine.input.screenSize = {1080, 2340};
    engine::Scene& scene = engine.scenes.CreateScene("menu");
    engine.scenes.SetActiveScene(&scene);
    engine::GameObject* canvas = engine.CreateGameObject("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* root =
        engine::SceneBuilder::InstantiatePrefab(engine, "ui/mode_selection", canvas->transform);
    if (root == nullptr) {
        state.SkipWithError("ui/mode_selection did not build");
        return;
    }
    engine.Step();
    root->GetComponent<game::UIModeSelection>()->OpenClassicLevel();
    if (game::GameDataManager::TotalClassicMissions() != missions) {
        state.SkipWithError("the designer data copy does not list the missions asked for");
        return;
    }
    // A finger on the list, dragging it up and down by up to 600 pixels.
    engine.input.QueuePointerDown(0, {540, 1200});
    engine.Step(30);
    engine::UiSystem& ui = engine::UiSystem::Of(engine);
    int frame = 0;
    for (auto _ : state) {
        const float phase = static_cast<float>(frame++ % 120);
        const float offset = phase < 60 ? phase * 10 : (120 - phase) * 10;
        engine.input.QueuePointerMove(0, {540, 900 + offset});
        engine.Step(1);
        benchmark::DoNotOptimize(ui.DrawList().Commands().data());
    }
    state.counters["drawCommands"] = static_cast<double>(ui.DrawList().Commands().size());
    engine::Log::SetStderrLevel(engine::LogLevel::Debug);
}

}  // namespace

static void BM_MissionList100(benchmark::State& state) {
    MissionListFrame(state, 100);
}
BENCHMARK(BM_MissionList100)->Unit(benchmark::kMicrosecond);

static void BM_MissionList12(benchmark::State& state) {
    MissionListFrame(state, 12);
}
BENCHMARK(BM_MissionList12)->Unit(benchmark::kMicrosecond);
