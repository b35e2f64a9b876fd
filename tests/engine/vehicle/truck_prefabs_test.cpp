// Every truck prefab stands on its wheels, drives, and drives differently from the others.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/scene_builder.h"
#include "engine/physics/ball_joint.h"
#include "engine/physics/collider.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/vehicle/drive_buttons.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_manager.h"
#include "engine/vehicle/wheel_collider.h"

namespace {

using engine::VehicleController;

// Each test gets a fresh engine with one empty scene, which SetUp floors with a slab. The engine
// must stay declared before the scene reference, since members are initialised in order and the
// scene is created from it.
class TruckPrefab : public ::testing::Test {
  public:
    engine::Engine engine;
    engine::Scene& scene = engine.scenes.CreateScene("flat");

    void SetUp() override {
        engine::GameObject* ground = engine.CreateGameObject("Ground", scene);
        // The slab is 1 thick and centred at y = -0.5, so its top lies at y = 0 and heights in the
        // tests read as heights above ground. It reaches 300 to either side along z, the direction
        // the trucks drive.
        ground->transform->SetPosition({0, -0.5f, 0});
        auto* slab = ground->AddComponent<engine::BoxCollider>();
        slab->size = {200, 1, 600};
    }

    // Gives null both when the prefab cannot be built and when its root object has no controller,
    // so callers assert on the result before using it.
    VehicleController* Spawn(const char* prefab) {
        engine::GameObject* truck = engine::SceneBuilder::InstantiatePrefab(engine, prefab);
        return truck != nullptr ? truck->GetComponent<VehicleController>() : nullptr;
    }
};

struct PrefabCase {
    const char* prefab;
    int wheels;  // on the truck itself
    bool trailer;
};

TEST_F(TruckPrefab, EachTruckStandsAndDrives) {
    const PrefabCase cases[] = {
        {"trucks/truck_1", 4, false}, {"trucks/truck_2", 4, false}, {"trucks/truck_3", 6, false},
        {"trucks/truck_4", 6, true},  {"trucks/truck_5", 6, true},
    };
    float lastMass = 0;
    for (const PrefabCase& c : cases) {
        // A separate engine for each case keeps a truck from the case before out of the road and
        // starts the clock afresh.
        engine::Engine local;
        engine::Scene& flat = local.scenes.CreateScene("flat");
        engine::GameObject* ground = local.CreateGameObject("Ground", flat);
        ground->transform->SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->size = {200, 1, 600};
        // Opened before the prefab is built, so messages from loading are captured along with
        // those from driving.
        engine::LogCapture log;
        engine::GameObject* object = engine::SceneBuilder::InstantiatePrefab(local, c.prefab);
        ASSERT_NE(object, nullptr) << c.prefab;
        auto* truck = object->GetComponent<VehicleController>();
        ASSERT_NE(truck, nullptr) << c.prefab;
        // Time to drop onto the wheels and settle. The speed, contact and mass checks below
        // describe the truck at rest, before its engine starts.
        local.RunSeconds(2);
        EXPECT_NEAR(truck->Speed(), 0.0f, 0.05f) << c.prefab;
        int grounded = 0, own = 0, all = 0;
        // The search goes through the whole hierarchy and so finds trailer wheels too. The
        // attached body tells them apart: a wheel counts as the truck's own only when it hangs on
        // the truck's rigidbody.
        for (auto* wheel : object->GetComponentsInChildren<engine::WheelCollider>()) {
            ++all;
            grounded += wheel->IsGrounded() ? 1 : 0;
            own += wheel->AttachedRigidbody() == truck->Body() ? 1 : 0;
        }
        EXPECT_EQ(own, c.wheels) << c.prefab;
        EXPECT_EQ(truck->Wheels().size(), static_cast<size_t>(c.wheels))
            << c.prefab << ": the controller drives only its own body's wheels";
        // With 6 wheels on the truck and 2 on a trailer, all is 8 and own is 6, so 8 > 6 matches a
        // case with a trailer. Without one both counts are equal.
        EXPECT_EQ(all > own, c.trailer) << c.prefab << ": a trailer brings wheels of its own";
        EXPECT_EQ(grounded, all) << c.prefab;
        engine::Transform* holder = object->transform->Find("Bed/CargoHolder");
        EXPECT_NE(holder, nullptr) << c.prefab;
        EXPECT_EQ(object->GetComponentInChildren<engine::BallJoint>() != nullptr, c.trailer)
            << c.prefab;
        // This depends on the cases being listed from lightest to heaviest. Equal masses pass, and
        // the starting value of 0 lets the first truck through.
        EXPECT_GE(truck->Body()->mass, lastMass) << c.prefab << ": the trucks grow heavier";
        lastMass = truck->Body()->mass;

        truck->StartEngine();
        truck->SetInput({.throttle = 1});
        local.RunSeconds(5);
        // From a start at the origin this asks for an average of about 3 m/s over the five
        // seconds. It also fixes +z as the direction in which a spawned truck drives off.
        EXPECT_GT(truck->transform->Position().z, 15.0f) << c.prefab;
        // The y part of the up vector is the cosine of the tilt, so 0.99 allows a lean of about 8
        // degrees.
        EXPECT_GT(truck->transform->Up().y, 0.99f) << c.prefab;
        if (c.trailer) {
            engine::Transform* trailer = object->transform->Find("Trailer");
            ASSERT_NE(trailer, nullptr);
            // The limit is lower than the truck's 15 because the trailer runs behind it.
            EXPECT_GT(trailer->Position().z, 8.0f) << c.prefab << ": the trailer follows";
            EXPECT_GT(trailer->Up().y, 0.99f) << c.prefab;
        }
        EXPECT_FALSE(log.ContainsError("")) << c.prefab;
    }
    // After the loop lastMass holds the mass of the last case, so this figure belongs to truck_5
    // and changes if the list does.
    EXPECT_NEAR(lastMass, 3000.0f, 1.0f);
}

TEST_F(TruckPrefab, TrailerStaysHitchedThroughTurns) {
    VehicleController* truck = Spawn("trucks/truck_5");
    ASSERT_NE(truck, nullptr);
    engine::Transform* trailer = truck->transform->Find("Trailer");
    engine.RunSeconds(1);
    // Taken after a second of settling and before driving, as the reference for the hitch. It is
    // the distance between the two origins, not the length of the coupling.
    const float gap = glm::length(truck->transform->Position() - trailer->Position());
    truck->StartEngine();
    truck->SetInput({.throttle = 1, .steer = 0});
    engine.RunSeconds(3);
    // Full lock one way and then the other, after a straight run to gain speed, so the joint is
    // loaded from both sides.
    truck->SetInput({.throttle = 0.6f, .steer = 1});
    engine.RunSeconds(3);
    truck->SetInput({.throttle = 0.6f, .steer = -1});
    engine.RunSeconds(3);
    // The distance between the origins can shift a little as the rig bends at the joint, hence the
    // half metre. A trailer that broke loose would leave a far larger difference.
    EXPECT_NEAR(glm::length(truck->transform->Position() - trailer->Position()), gap, 0.5f);
    EXPECT_GT(trailer->Up().y, 0.95f);
    EXPECT_GT(truck->transform->Up().y, 0.95f);
}

TEST_F(TruckPrefab, TouchButtonsAndSteeringWheelDriveThePlayerVehicle) {
    VehicleController* truck = Spawn("trucks/truck_2");
    ASSERT_NE(truck, nullptr);
    auto& manager = engine::VehicleManager::Of(engine);
    // The test never calls SetInput on the truck. Pedal and button values have to reach it through
    // the buttons and the manager, which needs to know the player's vehicle.
    manager.SetActivePlayerVehicle(truck);
    truck->StartEngine();
    engine::GameObject* hud = engine.CreateGameObject("Hud", scene);
    auto* pedal =
        engine.CreateGameObject("Pedal", hud->transform)->AddComponent<engine::DriveControl>();
    auto* right =
        engine.CreateGameObject("Right", hud->transform)->AddComponent<engine::DriveControl>();
    auto* wheel =
        engine.CreateGameObject("Wheel", hud->transform)->AddComponent<engine::DriveControl>();
    auto* buttons = hud->AddComponent<engine::DriveButtons>();
    buttons->SetGasButton(pedal);
    buttons->rightButton = right;
    buttons->steeringWheel = wheel;

    pedal->value = 1;
    right->value = 1;
    engine.RunSeconds(1);
    EXPECT_GT(truck->Speed(), 2.0f);
    EXPECT_NEAR(buttons->SteerInput(), 1.0f, 1e-4f);  // held long enough to reach full lock
    right->value = 0;
    engine.RunSeconds(1);
    EXPECT_NEAR(buttons->SteerInput(), 0.0f, 1e-4f);  // and back to centre when let go

    manager.SetInputMode(engine::MobileInputMode::SteeringWheel);
    wheel->value = -0.5f;
    // One step is enough here because the steering wheel's value is taken as it stands, while the
    // button steering above was given a second to build up.
    engine.Step();
    EXPECT_NEAR(buttons->SteerInput(), -0.5f, 1e-4f);
    EXPECT_NEAR(manager.PlayerInput().Current().steer, -0.5f, 1e-4f);
}

}  // namespace

namespace {

TEST_F(TruckPrefab, ContactsNameTheTrucksOwnObject) {
    VehicleController* truck = Spawn("trucks/truck_2");
    ASSERT_NE(truck, nullptr);
    engine::GameObject* zone = engine.CreateGameObject("Zone", scene);
    zone->transform->SetPosition({0, 1, 0});
    auto* box = zone->AddComponent<engine::BoxCollider>();
    box->size = {6, 2, 8};
    // A trigger reports overlaps without pushing back. The box spans y 0 to 2 and 4 to either side
    // along z, so it encloses the spot where the truck stands.
    box->isTrigger = true;
    struct Watch : engine::Behaviour {
        bool sawTruck = false;
        void OnTriggerEnter(engine::Collider* other) override {
            // Only the object that holds the controller satisfies this, not a child part carrying
            // a collider. The |= keeps a hit once seen, whatever else enters later.
            sawTruck |= other->gameObject->GetComponent<VehicleController>() != nullptr;
        }
    };
    auto* watch = zone->AddComponent<Watch>();
    engine.RunSeconds(0.5f);
    EXPECT_TRUE(watch->sawTruck);
}

// The overload failure's wheel drop: a wheel switched off, its model's collider made solid,
// given a body of its own and let go of: it falls off and tumbles, the truck sits down.
TEST_F(TruckPrefab, WheelsCanBeTakenOffAndFallAway) {
    VehicleController* truck = Spawn("trucks/truck_1");
    ASSERT_NE(truck, nullptr);
    engine.RunSeconds(1);
    engine::LogCapture log;
    std::vector<engine::Transform*> models;
    for (auto* wheel : truck->GetComponentsInChildren<engine::WheelCollider>()) {
        wheel->SetEnabled(false);
        engine::Transform* model = wheel->wheelModel.Get();
        // The model's collider is a trigger while the wheel is mounted. Left that way, the loose
        // wheel would fall through the ground instead of landing on it.
        model->gameObject->GetComponentInChildren<engine::Collider>()->isTrigger = false;
        auto* body = model->gameObject->AddComponent<engine::Rigidbody>();
        model->SetParent(nullptr, true);
        body->AddTorque({50, -80, 30});
        models.push_back(model);
    }
    engine.RunSeconds(3);
    EXPECT_FALSE(log.ContainsError(""));
    for (engine::Transform* model : models) {
        EXPECT_EQ(model->Parent(), nullptr);
        // The upper limit below would accept minus infinity, so a broken pose has to be caught
        // here.
        EXPECT_TRUE(std::isfinite(model->Position().y));
        EXPECT_LT(model->Position().y, 0.6f);  // on the ground, not hanging off the truck
    }
    EXPECT_LT(truck->transform->Position().y, 0.0f);  // the chassis sat down without wheels
}

}  // namespace
