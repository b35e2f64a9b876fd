// One physics step of a classic-level-like world: a 3 t six-wheeled truck with a trailer
// driving under throttle, a loose cargo on its bed, 100 static boxes, 20 triggers along the
// road and 50 downward ray casts. Bullet's trips to the system allocator during the
// measured steps are counted too (the test suite checks the C++ allocator as well).
#include <benchmark/benchmark.h>

#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "engine/physics/bullet_memory.h"
#include "engine/physics/physics_world.h"
#include "engine/vehicle/vehicle_drive.h"
#include "engine/vehicle/wheel_vehicle.h"

namespace {

using namespace engine;

// SIZE is the full extent along each axis, and AT is relative to the body, so one body can carry
// several boxes at different offsets, as the truck does with its cab and bed.
ShapeDesc Box(glm::vec3 size, glm::vec3 at = glm::vec3(0), bool trigger = false) {
    ShapeDesc s;
    s.size = size;
    s.localPosition = at;
    s.isTrigger = trigger;
    return s;
}

// Truck and trailer wheels share one radius and suspension; only the steer and motor flags differ.
// A trailer wheel passes false for both and just rolls.
WheelSettings TruckWheel(bool steer, bool motor) {
    WheelSettings w;
    w.radius = 0.5f;
    w.suspensionRestLength = 0.5f;
    w.suspensionTravel = 0.3f;
    w.suspensionStiffness = 41000;
    w.suspensionDamping = 3600;
    w.steer = steer;
    w.motor = motor;
    return w;
}

// Holds the whole scene on a bare PhysicsWorld, with no engine objects. The constructor builds it,
// Step advances it by one fixed step, and ShiftBack moves the rig back along the road so that a
// run of any length keeps meeting the same obstacles.
struct ClassicWorld {
    ClassicWorld() {
        BodyDesc ground;
        ground.type = BodyType::Static;
        ground.position = {0, -0.5f, 0};
        world.AddShape(world.CreateBody(ground), Box({60, 1, 2000}));
        // Walls stand in pairs, since i / 2 is an integer division: 0 and 1 share z = -100 on
        // opposite sides, and 98 and 99 end the rows at z = 390. Their inner faces at x = 7.5 and
        // -7.5 leave a 15 m lane.
        for (int i = 0; i < 100; ++i) {
            BodyDesc wall;
            wall.type = BodyType::Static;
            wall.position = {(i % 2 == 0 ? -8.0f : 8.0f), 1, -100.0f + 10.0f * (i / 2)};
            world.AddShape(world.CreateBody(wall), Box({1, 2, 4}));
        }
        // Trigger zones 10 m wide span the middle of the lane every 20 m, from z = 0 to z = 380,
        // so the truck drives through them instead of past them.
        for (int i = 0; i < 20; ++i) {
            BodyDesc zone;
            zone.type = BodyType::Static;
            zone.position = {0, 1.5f, 20.0f * i};
            world.AddShape(world.CreateBody(zone), Box({10, 3, 2}, {}, true));
        }

        BodyDesc truckDesc;
        truckDesc.mass = 3000;
        truckDesc.drag = 0.05f;
        truck = world.CreateBody(truckDesc);
        world.AddShape(truck, Box({2.4f, 2.0f, 2.0f}, {0, 1.6f, 2.2f}));
        world.AddShape(truck, Box({2.4f, 0.8f, 5.0f}, {0, 1.0f, -1.0f}));
        // Both boxes begin at y = 0.6, so this puts the centre of mass just below them, which
        // helps the truck stay upright while it steers.
        world.SetCenterOfMass(truck, glm::vec3(0, 0.5f, 0));
        truckWheels = std::make_unique<WheelVehicle>(world, truck);
        // Three axles of two wheels: the front one at z = 2.4 steers, and the two behind, at -1.0
        // and -2.4, are driven.
        for (float z : {2.4f, -1.0f, -2.4f}) {
            for (float x : {-1.1f, 1.1f})
                truckWheels->AddWheel(TruckWheel(z > 0, z < 0), {x, 0.88f, z});
        }
        drive = std::make_unique<VehicleDrive>(*truckWheels);
        drive->drivetrain.StartEngine();
        drive->input.throttle = 1;

        BodyDesc trailerDesc;
        trailerDesc.mass = 1200;
        trailerDesc.position = {0, 0, -7.5f};
        trailer = world.CreateBody(trailerDesc);
        world.AddShape(trailer, Box({2.4f, 0.8f, 5.0f}, {0, 1.0f, 0}));
        world.SetCenterOfMass(trailer, glm::vec3(0, 0.5f, 0));
        trailerWheels = std::make_unique<WheelVehicle>(world, trailer);
        for (float x : {-1.1f, 1.1f}) {
            trailerWheels->AddWheel(TruckWheel(false, false), {x, 0.88f, -1.5f});
        }
        // The joint sits in the 1.5 m gap between the truck's bed, which ends at z = -3.5, and the
        // trailer's box, which starts at z = -5.
        world.CreateBallJoint(truck, trailer, {0, 1.0f, -4.5f});
        trailerWheels->IgnoreBody(truck);
        truckWheels->IgnoreBody(trailer);

        BodyDesc cargoDesc;
        cargoDesc.mass = 400;
        // The cargo's underside starts at y = 1.5, 0.1 m above the bed's top at 1.4, so it drops
        // into place during the warm-up and is held there by contact alone.
        cargoDesc.position = {0, 2.0f, -1.0f};
        cargo = world.CreateBody(cargoDesc);
        world.AddShape(cargo, Box({1.5f, 1.0f, 1.5f}));
    }

    // Runs one driver decision, one vehicle update, one world step and 50 ray casts, all of which
    // count as a single benchmark iteration.
    void Step() {
        glm::vec3 at;
        glm::quat rotation;
        world.GetPose(truck, &at, &rotation);
        // A driver who keeps to the middle of the road.
        const glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
        // Steers against both the sideways offset and the heading error. At x = 1 and heading
        // straight, the result is -0.3; beyond about 3.3 m off centre it is clamped to full lock.
        drive->input.steer = glm::clamp(-0.3f * at.x - 3.0f * forward.x, -1.0f, 1.0f);
        // The drive runs before the world steps, so this step's throttle and steering act in the
        // same step.
        drive->FixedStep(world.FixedDeltaTime());
        world.Step();
        WorldRaycastHit hit;
        for (int i = 0; i < 50; ++i) {
            // The rays form a diagonal line across the lane, x from -6 to 6.25 and z from 10 m
            // behind the truck to 9.6 m ahead. They stay inside the walls and reach well below the
            // ground at y = 0.
            const glm::vec3 origin(-6.0f + 0.25f * i, 10.0f, at.z - 10.0f + 0.4f * i);
            hits += world.Raycast(origin, {0, -1, 0}, 100, kDefaultRaycastLayers,
                                  TriggerQuery::Ignore, &hit)
                        ? 1
                        : 0;
        }
    }

    // Moves all three bodies by the same distance and keeps their rotations, so the joint stays
    // aligned and the cargo stays over the bed.
    void ShiftBack(float metres) {
        for (BodyId body : {truck, trailer, cargo}) {
            glm::vec3 p;
            glm::quat r;
            world.GetPose(body, &p, &r);
            world.SetPose(body, p - glm::vec3(0, 0, metres), r);
        }
    }

    // Declared first so that it is destroyed last, after the wheels and the drive that were built
    // on it.
    PhysicsWorld world;
    BodyId truck, trailer, cargo;
    std::unique_ptr<WheelVehicle> truckWheels, trailerWheels;
    std::unique_ptr<VehicleDrive> drive;
    long hits = 0;
};

void BM_PhysicsClassicStep(benchmark::State& state) {
    ClassicWorld classic;
    // Warm up over one whole lap of the road: settle, reach speed, meet every trigger once.
    for (int i = 0; i < 1000; ++i)
        classic.Step();
    classic.ShiftBack(300);
    // Read after the warm-up, so allocations made while building and settling the world are left
    // out of the count.
    const long bulletBefore = BulletMemory::SystemAllocations();
    long steps = 0;
    for (auto _ : state) {
        classic.Step();
        ++steps;
        // Every 20 s (300 m) the whole rig goes back 300 m, so it stays among the walls.
        if (steps % 1000 == 0) {
            state.PauseTiming();
            classic.ShiftBack(300);
            state.ResumeTiming();
        }
    }
    state.counters["system_allocs_per_step"] =
        static_cast<double>(BulletMemory::SystemAllocations() - bulletBefore) /
        static_cast<double>(steps);
    state.counters["truck_speed"] = classic.drive->Speed();
    // hits also includes the 1000 warm-up steps, so they are added to the divisor; the allocation
    // counter above covers measured steps only.
    state.counters["ray_hits_per_step"] =
        static_cast<double>(classic.hits) / static_cast<double>(steps + 1000);
}
BENCHMARK(BM_PhysicsClassicStep)->Unit(benchmark::kMicrosecond);

}  // namespace

// The same kind of world built from components and stepped through the engine: one frame
// of 1/50 s is exactly one fixed step, with the transforms synced, the vehicle controller
// and wheels run, and the contact callbacks delivered.
#include "engine/core/engine.h"
#include "engine/data/scene_builder.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/vehicle_controller.h"

namespace {

// Casts the same 50 rays as ClassicWorld::Step, but from inside the engine's fixed step, so their
// cost falls within the measured frame.
class RayProbe : public engine::Behaviour {
  public:
    // Must be set before the first fixed step, because FixedUpdate reads it without a check.
    engine::Transform* target = nullptr;
    long hits = 0;
    void FixedUpdate() override {
        const glm::vec3 at = target->Position();
        engine::RaycastHit hit;
        for (int i = 0; i < 50; ++i) {
            const glm::vec3 origin(-6.0f + 0.25f * i, 10.0f, at.z - 10.0f + 0.4f * i);
            hits += engine::Physics::Raycast(*this, origin, {0, -1, 0}, &hit, 100) ? 1 : 0;
        }
    }
};

engine::GameObject* StaticBox(engine::Engine& e, engine::Scene& s, glm::vec3 at, glm::vec3 size,
                              bool trigger) {
    engine::GameObject* object = e.CreateGameObject("Box", s);
    object->transform->SetPosition(at);
    auto* box = object->AddComponent<engine::BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return object;
}

void BM_PhysicsClassicStepEngine(benchmark::State& state) {
    engine::Engine e;
    engine::Scene& scene = e.scenes.CreateScene("classic");
    StaticBox(e, scene, {0, -0.5f, 0}, {60, 1, 2000}, false);
    for (int i = 0; i < 100; ++i) {
        StaticBox(e, scene, {(i % 2 == 0 ? -8.0f : 8.0f), 1, -100.0f + 10.0f * (i / 2)}, {1, 2, 4},
                  false);
    }
    for (int i = 0; i < 20; ++i)
        StaticBox(e, scene, {0, 1.5f, 20.0f * i}, {10, 3, 2}, true);
    engine::GameObject* truck = engine::SceneBuilder::InstantiatePrefab(e, "trucks/truck_5");
    auto* controller = truck->GetComponent<engine::VehicleController>();
    controller->StartEngine();
    engine::GameObject* cargo = e.CreateGameObject("Cargo", scene);
    // The cargo is 1 m tall, so a centre 0.6 m above the holder leaves its underside 0.1 m clear
    // of it.
    cargo->transform->SetPosition(truck->transform->Find("Bed/CargoHolder")->Position() +
                                  glm::vec3(0, 0.6f, 0));
    cargo->AddComponent<engine::Rigidbody>()->mass = 400;
    cargo->AddComponent<engine::BoxCollider>()->size = {1.5f, 1.0f, 1.5f};
    auto* probe = e.CreateGameObject("Probe", scene)->AddComponent<RayProbe>();
    probe->target = truck->transform;

    // Input is set before the frame, so the fixed step inside it already uses the new steering, by
    // the same rule as in ClassicWorld::Step.
    auto drive = [&] {
        const glm::vec3 at = truck->transform->Position();
        const glm::vec3 forward = truck->transform->Forward();
        controller->SetInput(
            {.throttle = 1, .steer = glm::clamp(-0.3f * at.x - 3.0f * forward.x, -1.0f, 1.0f)});
        e.Frame(0.02f);
    };
    for (int i = 0; i < 1000; ++i)
        drive();  // warm up over one lap of the road
    // Back to where it started, so the rig stays among the walls and triggers.
    auto shiftBack = [&] {
        // Taken once, before anything moves: the truck lands at z = 0 and the cargo keeps its
        // offset. With the truck at 310 and the cargo at 309, they end at 0 and -1. Reading the
        // truck's position again inside the loop would give 0 for the cargo's turn and leave it
        // behind.
        const glm::vec3 back(0, 0, truck->transform->Position().z);
        for (engine::GameObject* object : {truck, cargo}) {
            object->transform->SetPosition(object->transform->Position() - back);
        }
    };
    shiftBack();
    const long bulletBefore = engine::BulletMemory::SystemAllocations();
    long steps = 0;
    for (auto _ : state) {
        drive();
        if (++steps % 1000 == 0) {
            state.PauseTiming();
            shiftBack();
            state.ResumeTiming();
        }
    }
    state.counters["system_allocs_per_step"] =
        static_cast<double>(engine::BulletMemory::SystemAllocations() - bulletBefore) /
        static_cast<double>(steps);
    state.counters["truck_speed"] = controller->Speed();
    state.counters["ray_hits_per_step"] =
        static_cast<double>(probe->hits) / static_cast<double>(steps + 1000);
}
BENCHMARK(BM_PhysicsClassicStepEngine)->Unit(benchmark::kMicrosecond);

}  // namespace
