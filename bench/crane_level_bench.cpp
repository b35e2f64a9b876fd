// A crane level's fixed step, one per iteration (a frame of 1/50 s): the crane_test ground
// started by its own driver, the crane through its pick, then carrying the cargo on its
// hook rope over to the truck and holding it over the drop area, while the truck waits
// with eight securing ropes (its 3 + 2 rope ends, and one more left and two more right,
// copied from its own) hanging from its sides:
//  - BM_CraneLevelStep: the crane rope, the eight securing ropes, the cargo and the rig's
//    arms, hook ray and cockpit; the 80 us goal of a crane level's step.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/bullet_memory.h"
#include "engine/platform/sdk/test_sdk.h"
#include "engine/prefs/player_prefs.h"
#include "engine/rope/verlet_rope.h"
#include "game/crane/crane_hook.h"
#include "game/crane/crane_script.h"
#include "game/crane/crane_test_ground.h"
#include "game/crane/pickable_object.h"
#include "game/crane/rope.h"
#include "game/flow/game_start.h"
#include "game/truck/truck_script.h"

namespace {

// Copies the rope end at INDEX of SIDE with its rope's anchor, ALONG metres farther along
// the bed, and lists it on the truck: a truck with more securing ropes than it ships with.
bool CopyRopeEnd(engine::Engine& e, std::vector<engine::Ref<game::Rope>>& side, size_t index,
                 float along) {
    game::Rope* end = side[index].Get();
    engine::VerletRope* rope = end != nullptr ? end->rope.Get() : nullptr;
    if (rope == nullptr)
        return false;
    engine::Transform* group = end->transform->Parent();
    engine::GameObject* anchor = e.Instantiate(*rope->gameObject, group);
    engine::GameObject* copy = e.Instantiate(*end->gameObject, group);
    const glm::vec3 shift(0, 0, along);
    anchor->transform->SetLocalPosition(rope->transform->LocalPosition() + shift);
    copy->transform->SetLocalPosition(end->transform->LocalPosition() + shift);
    auto* line = anchor->GetComponent<engine::VerletRope>();
    auto* ropeEnd = copy->GetComponent<game::Rope>();
    line->SetAttachment(engine::RopeEnd::Start, anchor->transform);
    line->SetAttachment(engine::RopeEnd::End, copy->transform);
    line->Rebuild();
    ropeEnd->rope = line;
    side.emplace_back(ropeEnd);
    return true;
}

class CraneLevel {
  public:
    engine::PlayerPrefs prefs{engine::PlayerPrefs::kInMemory};
    std::unique_ptr<engine::Engine> e = std::make_unique<engine::Engine>();
    engine::sdk::TestSdk sdk;  // haptics of the arms and the rope ends go to the recorder
    game::CraneTestGround* ground = nullptr;
    game::TruckScript* truck = nullptr;
    game::CraneScript* crane = nullptr;
    std::string problem;

    CraneLevel() {
        e->prefs = &prefs;
        sdk.Install(*e);
        if (!game::StartGame(*e, &problem))
            return;
        e->scenes.LoadScene("crane_test");
        e->Frame(0.02f);
        ground = e->FindObjectOfType<game::CraneTestGround>();
        truck = e->FindObjectOfType<game::TruckScript>();
        crane = e->FindObjectOfType<game::CraneScript>();
        if (ground == nullptr || truck == nullptr || crane == nullptr) {
            problem = "crane_test lacks its test ground, truck or crane";
            return;
        }
        game::TruckLevelDetail& detail = truck->currentTruckDetail;
        if (detail.ropeHooksLeft.size() != 3 || detail.ropeHooksRight.size() != 2 ||
            !CopyRopeEnd(*e, detail.ropeHooksLeft, 2, -0.6f) ||
            !CopyRopeEnd(*e, detail.ropeHooksRight, 0, 0.9f) ||
            !CopyRopeEnd(*e, detail.ropeHooksRight, 1, -0.9f)) {
            problem = "truck 3 does not carry its 3 + 2 rope ends";
            return;
        }
        ground->StartLoading();
        if (!RunUntil([&] { return crane->craneHook->GetDetectedPickable() != nullptr; }, 30)) {
            problem = "the hook never came over the cargo";
            return;
        }
        crane->PickDropObject();
        if (!RunUntil(
                [&] { return ground->CurrentPhase() == game::CraneTestGround::Phase::Dropping; },
                30)) {
            problem = "the pick never completed";
            return;
        }
    }

    bool RunUntil(const std::function<bool()>& condition, float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 50); ++frame) {
            if (condition())
                return true;
            e->Frame(0.02f);
        }
        return condition();
    }
};

void BM_CraneLevelStep(benchmark::State& state) {
    CraneLevel level;
    if (!level.problem.empty()) {
        state.SkipWithError(level.problem.c_str());
        return;
    }
    for (int i = 0; i < 50; ++i)
        level.e->Frame(0.02f);  // the crane turning to the truck with the cargo swinging
    const long bulletBefore = engine::BulletMemory::SystemAllocations();
    long steps = 0;
    for (auto _ : state) {
        level.e->Frame(0.02f);
        ++steps;
    }
    state.counters["bullet_allocs_per_step"] =
        static_cast<double>(engine::BulletMemory::SystemAllocations() - bulletBefore) /
        static_cast<double>(steps);
    // Ropes stepped in the measured frames: the crane's and the truck's eight.
    int simulated = 0;
    for (const engine::VerletRope* rope : level.e->FindObjectsOfType<engine::VerletRope>())
        simulated += rope->IsActiveAndEnabled() && rope->IsBuilt() ? 1 : 0;
    state.counters["ropes_simulated"] = simulated;
    const game::PickableObject* cargo = level.crane->pickableObject.Get();
    state.counters["cargo_on_hook"] =
        cargo != nullptr && cargo->transform->IsChildOf(level.crane->craneHook->transform) ? 1 : 0;
}
BENCHMARK(BM_CraneLevelStep)->Unit(benchmark::kMicrosecond);

}  // namespace
