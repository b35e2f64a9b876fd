// The player's truck through the engine, one fixed step per iteration (a frame of 1/50 s),
// on a ring road it laps for as long as the benchmark runs (no teleports that would upset
// the ropes), steered with the keyboard as a player would and with the gas held:
//  - BM_TruckDriveStep: truck 3 handed to the player, its damage model on, 50 static props
//    set close along both edges of its line, so it clips them: contacts, counted hits, the
//    hit effect and the re-arm delay all run (and the blast, once).
//  - BM_TruckClassicStep: a classic level's drive: truck 5 with its trailer, the cargo tied to
//    the bed by the truck's five securing ropes (AssignRopeTarget), 50 static props beside the
//    road, steered by a smooth driver's input so it keeps to the ring for good; the 80 us goal
//    of a classic-level step.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/data/scene_builder.h"
#include "engine/physics/bullet_memory.h"
#include "engine/physics/collider.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/player_prefs.h"
#include "engine/rope/rope_body_link.h"
#include "engine/vehicle/vehicle_manager.h"
#include "game/crane/pickable_model.h"
#include "game/crane/pickable_object.h"
#include "game/crane/rope.h"
#include "game/flow/game_start.h"
#include "game/presentation/particle_manager.h"
#include "game/truck/truck_script.h"

namespace {

// The ring: the truck starts at the origin heading +z and laps clockwise round kCentre.
constexpr float kRadius = 50;
const glm::vec3 kCentre(kRadius, 0, 0);
constexpr int kProps = 50;

engine::GameObject* Box(engine::Engine& e, engine::Scene& s, glm::vec3 at, glm::vec3 size) {
    engine::GameObject* object = e.CreateGameObject("Prop", s);
    object->transform->SetPosition(at);
    object->AddComponent<engine::BoxCollider>()->size = size;
    return object;
}

class RingCourse {
  public:
    engine::PlayerPrefs prefs{engine::PlayerPrefs::kInMemory};
    std::unique_ptr<engine::Engine> e = std::make_unique<engine::Engine>();
    engine::Scene* scene = nullptr;
    game::TruckScript* truck = nullptr;
    bool byKeyboard = true;  // else a driver's smooth input, as the waypoint driver hands in
    int steer = 0;           // the arrow key held: -1 left, 1 right
    int stuckFrames = 0;     // frames at a crawl with the gas held
    int reverseFrames = 0;   // frames left of backing off a prop

    // PROP_OFFSET: how far off the line (either side, alternately) the props stand.
    RingCourse(const char* prefab, float propOffset) {
        e->prefs = &prefs;
        std::string error;
        if (!game::StartGame(*e, &error))
            return;
        scene = &e->scenes.CreateScene("ring");
        Box(*e, *scene, {kRadius, -0.5f, 0}, {4 * kRadius, 1, 4 * kRadius});
        for (int i = 0; i < kProps; ++i) {
            const float angle = 6.2831853f * (static_cast<float>(i) + 0.5f) / kProps;
            const float r = kRadius + (i % 2 == 0 ? -propOffset : propOffset);
            Box(*e, *scene,
                kCentre + glm::vec3(-std::cos(angle), 0, std::sin(angle)) * r +
                    glm::vec3(0, 0.5f, 0),
                {1, 1, 1});
        }
        engine::GameObject* effects = e->CreateGameObject("Effects", *scene);
        engine::GameObject* hit = e->CreateGameObject("HitCar", effects->transform);
        hit->SetActive(false);
        effects->AddComponent<game::ParticleManager>()->particleContainer.push_back(
            {"HitCar", hit});
        engine::GameObject* object = engine::SceneBuilder::InstantiatePrefab(*e, prefab);
        truck = object != nullptr ? object->GetComponent<game::TruckScript>() : nullptr;
        if (truck == nullptr)
            return;
        truck->InitTruck();
        e->Frame(0.02f);
    }

    bool Ready() const { return truck != nullptr; }

    // The cargo on the bed, tied down by every rope end at the drive start.
    void TieCargoAndDrive() {
        engine::GameObject* cargo = e->CreateGameObject("Cargo", *scene);
        engine::GameObject* body = e->CreateGameObject("Body", cargo->transform);
        body->transform->SetPosition(truck->objectHolder->Position() + glm::vec3(0, 0.6f, 0));
        body->AddComponent<engine::BoxCollider>()->size = {1.6f, 1.2f, 2.2f};
        auto* rigidbody = body->AddComponent<engine::Rigidbody>();
        rigidbody->mass = 400;
        rigidbody->isKinematic = true;
        body->AddComponent<engine::RopeBodyLink>();
        auto* item = cargo->AddComponent<game::PickableObject>();
        item->myObject = body;
        item->myModel = body->AddComponent<game::PickableModel>();
        item->_rigidbody = rigidbody;
        truck->EnableTruckSecuringPart(item);
        // Tied as a finger ties them: the end's collider and script off for good.
        for (const engine::Ref<game::Rope>& end : truck->allRopeHooks) {
            end->isAttached = true;
            if (auto* collider = end->gameObject->GetComponent<engine::Collider>())
                collider->SetEnabled(false);
            end->SetEnabled(false);
        }
        truck->ReadyForDrive();
        truck->AssignRopeTarget();
    }

    // One frame of 1/50 s: exactly one fixed step. The arrow keys keep the truck on the ring:
    // head along it, leaning in or out by how far off it the truck is.
    void Step() {
        const glm::vec3 at = truck->transform->Position();
        const glm::vec3 forward = truck->transform->Forward();
        glm::vec3 out = at - kCentre;
        out.y = 0;
        const float distance = glm::length(out);
        out /= distance;
        const glm::vec3 along(out.z, 0, -out.x);
        const glm::vec3 wanted = along - 0.15f * (distance - kRadius) * out;
        const float turn = forward.z * wanted.x - forward.x * wanted.z;  // > 0: to the right
        if (!byKeyboard) {
            truck->GetVehicleController()->SetInput(
                {.throttle = 1, .steer = glm::clamp(3 * turn, -1.0f, 1.0f)});
            e->Frame(0.02f);
            return;
        }
        const int key = turn > 0.03f ? 1 : turn < -0.03f ? -1 : 0;
        if (key != steer) {
            e->input.QueueKey(engine::Key::Right, key == 1);
            e->input.QueueKey(engine::Key::Left, key == -1);
            steer = key;
        }
        // Nosed into a prop: back off for a second and a half, as a player would.
        const float speed = std::fabs(truck->GetVehicleController()->Speed());
        if (reverseFrames > 0 && --reverseFrames == 0) {
            e->input.QueueKey(engine::Key::Down, false);
            e->input.QueueKey(engine::Key::Up, true);
        } else if (reverseFrames == 0 && (speed < 0.5f ? ++stuckFrames : (stuckFrames = 0)) > 100) {
            stuckFrames = 0;
            reverseFrames = 75;
            e->input.QueueKey(engine::Key::Up, false);
            e->input.QueueKey(engine::Key::Down, true);
        }
        e->Frame(0.02f);
    }
};

void Lap(benchmark::State& state, const char* prefab, float propOffset, bool tied) {
    RingCourse course(prefab, propOffset);
    course.byKeyboard = !tied;
    if (!course.Ready()) {
        state.SkipWithError("the ring course could not be built");
        return;
    }
    if (tied) {
        course.TieCargoAndDrive();
        // Steered smoothly instead: a vehicle other than the player's takes SetInput.
        engine::VehicleManager::Of(*course.e).SetActivePlayerVehicle(nullptr);
    } else {
        course.truck->ReadyForDriveOnly();
    }
    course.e->input.QueueKey(engine::Key::Up, true);
    for (int i = 0; i < 1500; ++i)
        course.Step();  // the engine starts, the truck gets going, a first lap
    const long bulletBefore = engine::BulletMemory::SystemAllocations();
    long steps = 0;
    for (auto _ : state) {
        course.Step();
        ++steps;
    }
    state.counters["bullet_allocs_per_step"] =
        static_cast<double>(engine::BulletMemory::SystemAllocations() - bulletBefore) /
        static_cast<double>(steps);
    const glm::vec3 at = course.truck->transform->Position();
    state.counters["truck_speed"] = course.truck->GetVehicleController()->Speed();
    state.counters["off_ring_m"] =
        std::fabs(glm::length(glm::vec3(at.x, 0, at.z) - kCentre) - kRadius);
    state.counters["counted_hits"] = course.truck->GetDamage() / 10;  // 10 per hit
}

void BM_TruckDriveStep(benchmark::State& state) {
    Lap(state, "trucks/truck_3", 1.8f, false);
}
BENCHMARK(BM_TruckDriveStep)->Unit(benchmark::kMicrosecond);

void BM_TruckClassicStep(benchmark::State& state) {
    Lap(state, "trucks/truck_5", 9, true);
}
BENCHMARK(BM_TruckClassicStep)->Unit(benchmark::kMicrosecond);

}  // namespace
