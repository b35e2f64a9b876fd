// The drive_test ground played headless through its own on-screen controls: it loads whole,
// the Drive button hands the truck over and the gas pedal drives it off, the computer truck
// laps the grass, the course's hazards hit the truck's damage model for real (up to the
// blast), the Overload button takes the wheels off and the readout follows the damage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/sdk/test_sdk.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/text.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/waypoint_driver.h"
#include "engine/vehicle/wheel_collider.h"
#include "game/crane/pickable_object.h"
#include "game/flow/game_start.h"
#include "game/presentation/particle_manager.h"
#include "game/truck/camera_controller.h"
#include "game/truck/camera_shake.h"
#include "game/truck/truck_script.h"
#include "support/allocation/allocation_counter.h"
#include "support/player.h"

namespace {

constexpr const char* kTruck = "Truck3";
constexpr const char* kDriveButton = "TestCanvas/DriveButton";
constexpr const char* kGasPedal = "TestCanvas/DriveControls/Gas";

// The game started on its own assets and drive_test loaded, as `--scene drive_test` runs it.
class DriveTestScene : public ::testing::Test {
  public:
    engine::PlayerPrefs prefs{engine::PlayerPrefs::kInMemory};
    engine::Engine engine;
    engine::sdk::TestSdk sdk;
    cqtest::Player player{engine};
    std::string refused;
    engine::VehicleController* truck = nullptr;

    void SetUp() override {
        engine.prefs = &prefs;
        sdk.Install(engine);
        std::string error;
        ASSERT_TRUE(game::StartGame(engine, &error)) << error;
        engine.scenes.onLoadRefused = [this](const std::string&, const std::string& reason) {
            refused = reason;
        };
        LoadScene();
    }

    // Loads drive_test afresh, in place of what is loaded.
    void LoadScene() {
        ASSERT_TRUE(engine.scenes.LoadScene("drive_test"));
        engine.Step();  // the load happens at the start of a frame
        ASSERT_EQ(refused, "");
        truck = Controller(kTruck);
        ASSERT_NE(truck, nullptr);
    }

    engine::VehicleController* Controller(const char* path) {
        engine::GameObject* object = engine.Find(path);
        return object != nullptr ? object->GetComponent<engine::VehicleController>() : nullptr;
    }
    glm::vec3 TruckPosition() const { return truck->transform->Position(); }
    game::TruckScript* Script() const { return truck->GetComponent<game::TruckScript>(); }
    std::string Readout() {
        return engine.Find("TestCanvas/Status/Text")->GetComponent<engine::Text>()->text;
    }
    // Puts the course object at PATH on the road, DISTANCE metres ahead of the truck.
    void PlaceAhead(const char* path, float distance) {
        engine::GameObject* object = engine.Find(path);
        ASSERT_NE(object, nullptr) << path;
        object->transform->SetPosition(TruckPosition() + glm::vec3(0, 0, distance));
    }
    // Effects of that name spawned into the scene (the templates stay switched off).
    int Spawned(const std::string& effect) {
        int count = 0;
        for (const auto& root : engine.scenes.GetActiveScene()->Roots())
            count += root->Name() == effect + "(Clone)" && root->ActiveInHierarchy() ? 1 : 0;
        return count;
    }
    // Drive, then the gas pedal held for SECONDS.
    void DriveOff(float seconds) {
        ASSERT_TRUE(player.Tap(kDriveButton));
        ASSERT_TRUE(player.Hold(kGasPedal, seconds));
    }
};

TEST_F(DriveTestScene, LoadsWholeWithItsManagersAndEffects) {
    for (const char* path : {"Worker", "BreakableBoat", "FinishArea", "CameraZoneIn", "AITruck",
                             "Truck3/Bed/CargoHolder/Crate", kDriveButton, kGasPedal})
        EXPECT_NE(engine.Find(path), nullptr) << path;
    EXPECT_EQ(engine.Find("Worker")->tag, "worker");
    ASSERT_NE(game::CameraController::instance.Get(), nullptr);
    game::ParticleManager* particles = game::ParticleManager::Instance.Get();
    ASSERT_NE(particles, nullptr);
    for (const char* effect : {"HitCar", "TruckBlast", "TruckOverloaded", "RopeConnect"}) {
        engine::GameObject* spawned = particles->SpawnParticle(effect, {0, 1, 0}, 0.5f);
        EXPECT_NE(spawned, nullptr) << effect;
    }
}

TEST_F(DriveTestScene, DriveButtonThenGasPedalDriveTheTruckOffUnderTheTruckCamera) {
    const glm::vec3 start = TruckPosition();
    engine::GameObject* startCamera = engine.Find("Start Camera");
    ASSERT_NE(startCamera, nullptr);
    ASSERT_TRUE(player.Tap(kDriveButton));
    EXPECT_FALSE(startCamera->ActiveSelf());  // the truck camera takes over
    ASSERT_TRUE(player.Hold(kGasPedal, 3));
    EXPECT_GT(TruckPosition().z - start.z, 8.0f);
    EXPECT_LT(std::abs(TruckPosition().x - start.x), 1.0f);
    // The cargo rides along on the bed: on its own body, held by the ropes, and parented to
    // the truck again 2 s after the hand-over.
    auto* crate = engine.FindObjectOfType<game::PickableObject>();
    ASSERT_NE(crate, nullptr);
    engine::GameObject* cargo = crate->myObject.Get();
    ASSERT_NE(cargo, nullptr);
    EXPECT_EQ(cargo->transform->Parent(), engine.Find("Truck3")->transform);
    // Pulling away it may slide back as far as the bed's back rim, and no farther.
    EXPECT_NEAR(cargo->transform->Position().z, TruckPosition().z - 1.15f, 0.9f);
    EXPECT_GT(cargo->transform->Position().y, 1.5f);
}

TEST_F(DriveTestScene, TheEngineStartsHalfASecondAfterTheHandOver) {
    ASSERT_FALSE(truck->IsEngineRunning());
    ASSERT_FALSE(Script()->IsActiveAndEnabled());  // hits are ignored until the hand-over
    ASSERT_TRUE(player.Tap(kDriveButton));
    EXPECT_TRUE(Script()->IsActiveAndEnabled());
    EXPECT_FALSE(truck->IsEngineRunning());
    engine.RunSeconds(0.4f);
    EXPECT_FALSE(truck->IsEngineRunning());
    engine.RunSeconds(0.2f);
    EXPECT_TRUE(truck->IsEngineRunning());
}

// A hard hit on anything but the cargo counts: the worker and a barrel of the course,
// set on the road ahead, each add the truck's damage impact, show the first smoke stage,
// spawn the hit effect and move the readout. The first contact after the hand-over only
// arms the hits (a cone knocked on the way).
TEST_F(DriveTestScene, HittingTheWorkerOrABarrelCountsOneHit) {
    for (const char* hazard : {"Worker", "Hazards/Barrel0"}) {
        LoadScene();
        PlaceAhead("Hazards/Cone0", 6);
        PlaceAhead(hazard, 25);
        DriveOff(3);
        ASSERT_TRUE(player.RunUntil([&] { return Script()->GetDamage() > 0; }, 4, hazard));
        engine.Step();
        EXPECT_FLOAT_EQ(Script()->GetDamage(), 10) << hazard;
        EXPECT_EQ(Readout(), "DAMAGE 10   STARS 3") << hazard;
        EXPECT_NE(engine.Find("Truck3/Cab/Smoke/Light"), nullptr) << hazard;
        EXPECT_EQ(Spawned("HitCar"), 1) << hazard;
    }
}

TEST_F(DriveTestScene, TwoHeavyHitsBlastTheTruckOnce) {
    ASSERT_TRUE(player.Tap("TestCanvas/HeavyHitsButton"));
    PlaceAhead("Hazards/Cone0", 6);
    PlaceAhead("Hazards/Barrel0", 25);
    // Beyond where the burning truck rolls to: the two hits are all it takes.
    PlaceAhead("Hazards/Barrel1", 150);
    DriveOff(3);
    ASSERT_TRUE(player.Hold(kGasPedal, 5));
    EXPECT_FLOAT_EQ(Script()->GetDamage(), 100);
    EXPECT_TRUE(Script()->HasBlasted());
    EXPECT_EQ(Spawned("TruckBlast"), 1);
    EXPECT_EQ(Readout(), "DAMAGE 100   STARS 1");
    // The crate came off the truck.
    engine::Transform* crate = engine.FindObjectOfType<game::PickableObject>()->myObject->transform;
    EXPECT_EQ(crate->Parent(), nullptr);
}

TEST_F(DriveTestScene, OverloadButtonTakesTheWheelsOff) {
    std::vector<engine::Transform*> wheels;
    for (const auto& wheel : truck->Wheels())
        wheels.push_back(wheel->wheelModel.Get());
    ASSERT_EQ(wheels.size(), 6u);
    DriveOff(1);
    ASSERT_TRUE(player.Tap("TestCanvas/OverloadButton"));
    engine.RunSeconds(1);
    EXPECT_EQ(Spawned("TruckOverloaded"), 1);
    for (engine::Transform* wheel : wheels) {
        ASSERT_NE(wheel, nullptr);
        EXPECT_EQ(wheel->Parent(), nullptr) << wheel->gameObject->Name();
        EXPECT_NE(wheel->gameObject->GetComponent<engine::Rigidbody>(), nullptr);
    }
    EXPECT_LT(TruckPosition().y, 0.0f);  // down on its frame
}

TEST_F(DriveTestScene, ReadoutWritesItsTextOnlyWhenTheFiguresChange) {
    engine.RunSeconds(0.5f);
    ASSERT_EQ(Readout(), "DAMAGE 0   STARS 3");
    cqtest::CountAllocations allocations;
    engine.RunSeconds(1);
    EXPECT_EQ(allocations.Count(), 0);
}

// Down the whole road: the first camera zone switches to the roadside camera, the second
// back to the truck's, and the finish area shows it was reached and plays the celebration.
TEST_F(DriveTestScene, CameraZonesSwitchTheViewAndTheFinishIsReached) {
    engine::GameObject* roadside = engine.Find("Roadside Camera");
    ASSERT_EQ(roadside, nullptr);  // authored switched off
    ASSERT_TRUE(player.Tap(kDriveButton));
    engine.input.QueueKey(engine::Key::Up, true);
    ASSERT_TRUE(player.RunUntil([&] { return engine.Find("Roadside Camera") != nullptr; }, 15,
                                "the roadside camera at the first zone"));
    roadside = engine.Find("Roadside Camera");
    EXPECT_GT(TruckPosition().z, 125.0f);
    ASSERT_TRUE(player.RunUntil([&] { return !roadside->ActiveSelf(); }, 10,
                                "the truck camera again at the second zone"));
    EXPECT_GT(TruckPosition().z, 187.0f);
    ASSERT_TRUE(player.RunUntil([&] { return engine.Find("FinishArea/ReachedLabel") != nullptr; },
                                10, "the finish area reached"));
    EXPECT_NE(engine.Find("FinishArea/Confetti"), nullptr);
}

// The securing set-up is tried by hand too: TRUCK SIDE offers the left side (its camera,
// its rope ends' rings and the crate's left anchors), then the right one; Drive leaves it.
TEST_F(DriveTestScene, TruckSideButtonOffersOneSideAtATime) {
    struct Side {
        const char* camera;
        const char* ring;    // of a rope end of that side
        const char* circle;  // of a crate anchor of that side
    };
    const Side sides[] = {
        {"Truck3/Bed/Securing/SideCameraLeft",
         "Truck3/Bed/Securing/RopeHooks/Left/RopeEnd1/RingCanvas/Ring",
         "Truck3/Bed/CargoHolder/Crate/Body/RopeHooksPlacerLeft/HookLeftFront/Circle/Ring"},
        {"Truck3/Bed/Securing/SideCameraRight",
         "Truck3/Bed/Securing/RopeHooks/Right/RopeEnd1/RingCanvas/Ring",
         "Truck3/Bed/CargoHolder/Crate/Body/RopeHooksPlacerRight/HookRightFront/Circle/Ring"},
    };
    for (const Side& side : sides) {
        ASSERT_TRUE(player.Tap("TestCanvas/SideButton"));
        for (const Side& other : sides) {
            const bool offered = &other == &side;
            EXPECT_EQ(engine.Find(other.camera) != nullptr, offered) << other.camera;
            EXPECT_EQ(engine.Find(other.ring) != nullptr, offered) << other.ring;
            EXPECT_EQ(engine.Find(other.circle) != nullptr, offered) << other.circle;
        }
    }
    ASSERT_TRUE(player.Tap(kDriveButton));  // the truck camera takes over for the drive
    for (const Side& side : sides)
        EXPECT_EQ(engine.Find(side.camera), nullptr) << side.camera;
}

TEST_F(DriveTestScene, ComputerTruckLapsTheGrassOutsideTheCourse) {
    engine::VehicleController* ai = Controller("AITruck");
    ASSERT_NE(ai, nullptr);
    auto* driver = ai->GetComponent<engine::WaypointDriver>();
    ASSERT_NE(driver, nullptr);
    ASSERT_TRUE(
        player.RunUntil([&] { return driver->Laps() >= 1; }, 60, "the computer truck's first lap"));
    EXPECT_GT(ai->transform->Position().x, 8.0f);  // never over the course's wall
    EXPECT_GT(ai->transform->Up().y, 0.95f);
}

// The boat breaks by key Z, as on a desktop, or by the on-screen button, as on a phone.
TEST_F(DriveTestScene, KeyZOrTheBreakButtonBreaksTheBoat) {
    for (bool byKey : {true, false}) {
        LoadScene();  // a fresh scene each time
        engine::GameObject* intact = engine.Find("BreakableBoat/Intact");
        engine::GameObject* cabin = engine.Find("BreakableBoat/Broken/Cabin");
        ASSERT_NE(intact, nullptr);
        ASSERT_EQ(cabin, nullptr);  // the broken boat waits switched off
        if (byKey) {
            engine.input.QueueKey(engine::Key::Z, true);
            engine.Step();
            engine.input.QueueKey(engine::Key::Z, false);
        } else {
            ASSERT_TRUE(player.Tap("TestCanvas/BreakButton"));
        }
        cabin = engine.Find("Broken/Cabin");  // set loose in the world
        ASSERT_NE(cabin, nullptr) << (byKey ? "key Z" : "button");
        const glm::vec3 before = cabin->transform->Position();
        engine.RunSeconds(0.3f);
        EXPECT_FALSE(intact->ActiveSelf());
        EXPECT_GT(cabin->transform->Position().y, before.y + 0.3f);
        EXPECT_LT(cabin->transform->Position().x, before.x - 0.3f);  // to the world's left
    }
}

TEST_F(DriveTestScene, PlaysWithoutErrors) {
    engine::LogCapture log;
    ASSERT_TRUE(player.Tap(kDriveButton));
    ASSERT_TRUE(player.Hold(kGasPedal, 6));
    engine.RunSeconds(2);
    for (const engine::LogLine& line : log.lines)
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

}  // namespace
