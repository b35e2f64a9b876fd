// BM_CraneSequence: a whole crane loading, headless at 60 frames a second: from the set-up for
// the pick (turn, extension until the hook hangs over the crate), the pick sequence, the set-up
// for the drop onto truck 3's drop area, to the drop sequence's end with the crane folded back.
// The presses come as soon as the crane is ready. One iteration is one whole loading in a
// freshly built yard (the building is not timed).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/data/scene_builder.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/prefs/player_prefs.h"
#include "game/crane/crane_components_controller.h"
#include "game/crane/crane_script.h"
#include "game/crane/pick_drop_button.h"
#include "game/flow/game_start.h"
#include "game/truck/truck_script.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kFrameLimit = 60 * 60;  // a minute of game time: a loading takes about 15 s

class CraneYard {
  public:
    engine::PlayerPrefs prefs{engine::PlayerPrefs::kInMemory};
    std::unique_ptr<engine::Engine> e = std::make_unique<engine::Engine>();
    game::CraneScript* crane = nullptr;
    game::TruckScript* truck = nullptr;
    game::CraneComponentsController* cockpit = nullptr;
    bool dropped = false;
    int frames = 0;

    CraneYard() {
        e->prefs = &prefs;
        std::string error;
        if (!game::StartGame(*e, &error))
            return;
        engine::Scene& scene = e->scenes.CreateScene("yard");
        engine::GameObject* ground = e->CreateGameObject("Ground", scene);
        ground->tag = "Ground";
        ground->SetLayer(10);
        ground->transform->SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->size = {200, 1, 200};
        engine::GameObject* rig = engine::SceneBuilder::InstantiatePrefab(*e, "crane/crane_rig");
        engine::GameObject* crate = engine::SceneBuilder::InstantiatePrefab(*e, "cargo/crate");
        engine::GameObject* truckObject =
            engine::SceneBuilder::InstantiatePrefab(*e, "trucks/truck_3");
        if (rig == nullptr || crate == nullptr || truckObject == nullptr)
            return;
        crate->transform->SetPosition({-7, 0, 1.8f});
        truckObject->transform->SetPosition({9.5f, 0, 2.9f});
        crane = rig->GetComponentInChildren<game::CraneScript>();
        truck = truckObject->GetComponent<game::TruckScript>();
        cockpit = game::CraneComponentsController::instance.Get();
        if (crane == nullptr || truck == nullptr || cockpit == nullptr) {
            crane = nullptr;
            return;
        }
        truck->InitTruck();
        truck->ReadyForLoading();
        for (int i = 0; i < 60; ++i)
            e->Frame(kFrame);
        crane->EnableCraneControls();
        cockpit->EnableCraneComponents(true);
    }

    bool Ready() const { return crane != nullptr; }

    // The level's part and the player's presses, until the drop ends.
    bool Load() {
        crane->SetCraneForPick([this] {
            cockpit->EnableDropButton(true);
            crane->SetCraneForDrop(truck, [this] { dropped = true; });
        });
        game::PickDropButton* pick = cockpit->pickButton.Get();
        game::PickDropButton* drop = cockpit->dropButton.Get();
        bool picked = false, dropping = false;
        for (frames = 0; frames < kFrameLimit && !dropped; ++frames) {
            if (!picked && pick->isReady) {
                crane->PickDropObject();
                picked = true;
            } else if (picked && !dropping && drop->isReady) {
                crane->PickDropObject();
                dropping = true;
            }
            e->Frame(kFrame);
        }
        return dropped;
    }
};

void BM_CraneSequence(benchmark::State& state) {
    long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto yard = std::make_unique<CraneYard>();
        state.ResumeTiming();
        if (!yard->Ready() || !yard->Load()) {
            state.SkipWithError("the crane did not load the truck");
            return;
        }
        frames += yard->frames;
        state.PauseTiming();
        yard.reset();
        state.ResumeTiming();
    }
    state.counters["frames_per_loading"] =
        static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CraneSequence)->Unit(benchmark::kMillisecond);

}  // namespace
