// BM_SecuringDrag: a securing rope end of truck 3 dragged by a finger for 120 frames at 60
// frames a second, back and forth over the crate's anchors with its rope sagging behind:
// the world pick of the press, the drag, the reach check against the anchors, the ring and
// circles placed and tinted, the rope stepped. The finger lets go off target, so the rope end
// springs back for the next iteration (the spring back is not timed).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/data/scene_builder.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/render/camera_brain.h"
#include "game/crane/hook.h"
#include "game/crane/pickable_object.h"
#include "game/crane/rope.h"
#include "game/flow/game_start.h"
#include "game/truck/truck_script.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kDragFrames = 120;

class SecuringYard {
  public:
    engine::PlayerPrefs prefs{engine::PlayerPrefs::kInMemory};
    std::unique_ptr<engine::Engine> e = std::make_unique<engine::Engine>();
    game::TruckScript* truck = nullptr;
    game::Rope* end = nullptr;
    engine::Camera* camera = nullptr;

    SecuringYard() {
        e->prefs = &prefs;
        std::string error;
        if (!game::StartGame(*e, &error))
            return;
        engine::Scene& scene = e->scenes.CreateScene("yard");
        engine::GameObject* ground = e->CreateGameObject("Ground", scene);
        ground->transform->SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->size = {200, 1, 200};
        engine::GameObject* view = e->CreateGameObject("Main Camera", scene);
        view->tag = "MainCamera";
        camera = view->AddComponent<engine::Camera>();
        view->AddComponent<engine::CameraBrain>()->blendTime = 0;
        engine::GameObject* truckObject =
            engine::SceneBuilder::InstantiatePrefab(*e, "trucks/truck_3");
        truck = truckObject != nullptr ? truckObject->GetComponent<game::TruckScript>() : nullptr;
        if (truck == nullptr)
            return;
        engine::GameObject* crate =
            engine::SceneBuilder::InstantiatePrefab(*e, "cargo/crate", truck->objectHolder.Get());
        auto* cargo = crate != nullptr ? crate->GetComponent<game::PickableObject>() : nullptr;
        if (cargo == nullptr) {
            truck = nullptr;
            return;
        }
        truck->InitTruck();
        cargo->StartRopeModuleDirect();
        Run(1.2f);
        truck->EnableTruckSecuringPart(cargo);
        Run(2);  // the side camera settles
        end = truck->currentTruckDetail.ropeHooksLeft.front().Get();
    }

    void Run(float seconds) {
        for (float t = 0; t < seconds; t += kFrame)
            e->Frame(kFrame);
    }
    glm::vec2 ScreenPoint(glm::vec3 world) const {
        const glm::vec3 at = camera->WorldToScreenPoint(world);
        return {at.x, at.y};
    }

    // Press, 120 frames over the anchors and back, release off target.
    void Drag(glm::vec2 from, glm::vec2 far) {
        e->input.QueuePointerDown(0, from);
        e->Frame(kFrame);
        for (int i = 1; i <= kDragFrames; ++i) {
            const float t = static_cast<float>(i % 60) / 60.0f;
            const float there = t < 0.5f ? 2 * t : 2 - 2 * t;
            e->input.QueuePointerMove(0, from + (far - from) * there);
            e->Frame(kFrame);
        }
        e->input.QueuePointerUp(0, from + glm::vec2(0, -400));
        e->Frame(kFrame);
    }
};

void BM_SecuringDrag(benchmark::State& state) {
    SecuringYard yard;
    if (yard.end == nullptr) {
        state.SkipWithError("the securing yard could not be built");
        return;
    }
    const glm::vec2 from = yard.ScreenPoint(yard.end->transform->Position());
    game::PickableObject* cargo = yard.truck->myPickableObject.Get();
    const glm::vec2 far = yard.ScreenPoint(cargo->ropeHooksPlacerLeft->transform->GetChild(2)
                                               ->gameObject->GetComponent<game::Hook>()
                                               ->hookModel->Position());
    yard.Drag(from, far);  // warm
    yard.Run(0.5f);
    long held = 0;
    for (auto _ : state) {
        yard.Drag(from, far);
        held += yard.end->isAttached ? 1 : 0;
        state.PauseTiming();
        yard.Run(0.5f);  // back at the start
        state.ResumeTiming();
    }
    state.counters["per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * (kDragFrames + 2),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["attached"] = static_cast<double>(held);
}
BENCHMARK(BM_SecuringDrag)->Unit(benchmark::kMillisecond);

}  // namespace
