// One headless frame of mission_01 in its driving phase (1/60 s: physics, the securing ropes
// holding the crate, the HUD, the cameras; nothing drawn). The level runs on top of the main
// scene for a player who has never finished a mission, so it starts tying down by itself;
// fingers drag the four rope ends onto the crate's anchors through the engine's pointer
// input, the HUD's change-side and drive buttons' handlers run and the gas is held from the
// keyboard:
//  - BM_ClassicLevelFrame: the first 4 s of the drive, each repetition a fresh level; the
//    0.25 ms goal of a classic level's frame.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/sdk/test_sdk.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "game/crane/hook.h"
#include "game/crane/rope.h"
#include "game/data/game_data_manager.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_start.h"
#include "game/flow/gameplay_ui_manager.h"
#include "game/truck/truck_script.h"
#include "kit/utils/kite_services.h"

namespace {

constexpr int kDriveFrames = 240;  // 4 s at 60 frames a second

class ClassicLevel {
  public:
    engine::PlayerPrefs prefs{engine::PlayerPrefs::kInMemory};
    std::unique_ptr<engine::Engine> e = std::make_unique<engine::Engine>();
    engine::sdk::TestSdk sdk;
    std::unique_ptr<Kite::ServicesBinding> kit;
    game::GameController* level = nullptr;
    game::TruckScript* truck = nullptr;
    std::string problem;

    ClassicLevel() {
        e->prefs = &prefs;
        sdk.Install(*e);
        kit = std::make_unique<Kite::ServicesBinding>(*e);
        if (!game::StartGame(*e, &problem))
            return;
        e->scenes.LoadScene("main");
        e->Step();
        game::GameDataManager::StartClassicMission(0);
        game::GameDataManager::LoadClassicLevel(true);
        e->Step();
        level = game::GameController::instance.Get();
        truck = e->FindObjectOfType<game::TruckScript>();
        if (level == nullptr || truck == nullptr) {
            problem = "mission_01 lacks its controller or its truck";
            return;
        }
        e->RunSeconds(3);  // the first-level start, then the side camera settles
        TieSide(truck->currentTruckDetail.ropeHooksLeft);
        game::Gameplay_UiManager* hud = game::Gameplay_UiManager::Instance.Get();
        if (hud == nullptr) {
            problem = "mission_01 has no HUD";
            return;
        }
        hud->ChangeTruckSide();  // what the change-side button calls
        e->RunSeconds(2);
        TieSide(truck->currentTruckDetail.ropeHooksRight);
        if (level->currrentHookCount != level->hooksTarget || level->hooksTarget == 0) {
            problem = "the rope ends did not all reach an anchor";
            return;
        }
        hud->StartTruckDrive();  // the drive button's call: the HUD's driving state too
        e->input.QueueKey(engine::Key::Up, true);
        e->Step();
    }

    ~ClassicLevel() {
        kit.reset();
        e.reset();
    }

  private:
    glm::vec2 ScreenPoint(glm::vec3 world) const {
        const glm::vec3 at = engine::Camera::Main(*e)->WorldToScreenPoint(world);
        return {at.x, at.y};
    }

    game::Hook* NearestFreeAnchor(const game::Rope& end) const {
        game::Hook* nearest = nullptr;
        float best = 1e9f;
        for (game::Hook* anchor : e->FindObjectsOfType<game::Hook>()) {
            const engine::Image* circle = anchor->circle.Get();
            if (!anchor->isEmpty || circle == nullptr || !circle->gameObject->ActiveInHierarchy())
                continue;
            const float distance =
                glm::distance(anchor->hookModel->Position(), end.transform->Position());
            if (distance < best) {
                best = distance;
                nearest = anchor;
            }
        }
        return nearest;
    }

    // A finger drags each rope end of SIDE onto the nearest free anchor.
    void TieSide(const std::vector<engine::Ref<game::Rope>>& side) {
        for (const engine::Ref<game::Rope>& ref : side) {
            game::Rope* end = ref.Get();
            game::Hook* anchor = end != nullptr ? NearestFreeAnchor(*end) : nullptr;
            if (anchor == nullptr)
                continue;
            const glm::vec2 from = ScreenPoint(end->transform->Position());
            const glm::vec2 to = ScreenPoint(anchor->hookModel->Position());
            e->input.QueuePointerDown(0, from);
            e->Step();
            for (int i = 1; i <= 10; ++i) {
                e->input.QueuePointerMove(0, from + (to - from) * (float(i) / 10.0f));
                e->Step();
            }
            e->input.QueuePointerUp(0, to);
            e->Step();
            e->RunSeconds(0.3f);
        }
    }
};

void BM_ClassicLevelFrame(benchmark::State& state) {
    ClassicLevel level;
    if (!level.problem.empty()) {
        state.SkipWithError(level.problem.c_str());
        return;
    }
    const glm::vec3 start = level.truck->transform->Position();
    for (auto _ : state)
        level.e->Step();
    state.counters["metres_driven"] = glm::distance(level.truck->transform->Position(), start);
    state.counters["still_driving"] = level.level->gameStarted ? 1 : 0;
}
BENCHMARK(BM_ClassicLevelFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kDriveFrames)
    ->Repetitions(5);

}  // namespace
