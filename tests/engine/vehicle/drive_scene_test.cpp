// The drive_test scene, driven through the engine's keyboard state.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/vehicle/wheel_collider.h"
#include "tests/engine/vehicle/drive_scene_fixture.h"

namespace {

using engine::Key;
using DriveTest = cqtest::DriveScene;

TEST_F(DriveTest, TruckDrivesOnlyOnceItsEngineRuns) {
    // SetUp has already started the engine, so it is stopped before the first half.
    truck->KillEngine();
    const glm::vec3 start = Position();
    Drive(2, {Key::Up});
    // The small allowance is for the truck settling on its springs, since this distance includes
    // height.
    EXPECT_LT(glm::length(Position() - start), 0.1f);
    truck->StartEngine();
    Drive(2, {Key::Up});
    EXPECT_GT(Position().z - start.z, 3.0f);
    EXPECT_GT(truck->Speed(), 3.0f);
}

TEST_F(DriveTest, ReachesTopSpeedAndStaysWithinFivePercent) {
    Drive(8, {Key::W});
    // Drive let go of W when it returned. Pressing it again before the next step keeps the
    // throttle on while the speed is sampled.
    Hold(Key::W);
    // Starting values beyond any real speed, so the first sample replaces the lowest.
    float lowest = 1e9f, highest = 0;
    for (int frame = 0; frame < 180; ++frame) {
        engine.Step();
        lowest = std::min(lowest, truck->Speed());
        highest = std::max(highest, truck->Speed());
    }
    EXPECT_GT(lowest, 0.95f * truck->maxSpeed);
    // The band is lopsided: the truck may sag 5% below its top speed but overshoot it by only
    // 0.5%.
    EXPECT_LT(highest, 1.005f * truck->maxSpeed);
}

struct TurnCase {
    const char* name;
    Key key;
    // Multiplies the measured change so that one greater-than check serves both directions: a left
    // turn of -20 degrees times -1 passes as 20.
    float sign;
};

TEST_F(DriveTest, TurnsBothWays) {
    const TurnCase cases[] = {{"right", Key::Right, 1}, {"left", Key::A, -1}};
    for (const TurnCase& c : cases) {
        // Loads the scene again and fetches the truck anew, so nothing read from the truck before
        // this call may be kept across it.
        SetUp();  // a fresh scene each time
        Drive(1, {Key::Up});
        // Heading and x are taken after a second of straight driving, so only what the steering
        // adds is measured.
        const float heading = Heading();
        const float x = Position().x;
        Drive(1, {Key::Up, c.key});
        EXPECT_GT((Heading() - heading) * c.sign, 15.0f) << c.name;
        EXPECT_GT((Position().x - x) * c.sign, 0.5f) << c.name;
        EXPECT_GT(truck->transform->Up().y, 0.95f) << c.name;
    }
}

TEST_F(DriveTest, BrakingFromStandstillReverses) {
    const float z = Position().z;
    Drive(3, {Key::Down});
    EXPECT_EQ(truck->Gear(), -1);
    EXPECT_LT(Position().z, z - 2.0f);
    EXPECT_LT(truck->Speed(), -1.0f);
    // Speed is signed, so the reverse limit is a lower bound, with 5% of overshoot allowed.
    EXPECT_GE(truck->Speed(), -truck->reverseSpeed * 1.05f);
}

TEST_F(DriveTest, BrakesToAStop) {
    truck->ShiftGear(0);  // the gear lever: brake only brakes
    Drive(4, {Key::Up});
    ASSERT_GT(truck->Speed(), 8.0f);
    Drive(4, {Key::Down});
    EXPECT_NEAR(truck->Speed(), 0.0f, 0.05f);
    // Drive has released the brake key by now. The next second runs with no keys, and the truck
    // must neither roll on nor creep.
    const float z = Position().z;
    Drive(1);
    EXPECT_NEAR(Position().z, z, 0.05f);
}

TEST_F(DriveTest, OnlyTheActivePlayerVehicleTakesKeysAndOnlyWithControlOn) {
    EXPECT_EQ(engine::VehicleManager::Of(engine).ActivePlayerVehicle(), truck);
    truck->SetCanControl(false);
    const glm::vec3 start = Position();
    Drive(2, {Key::Up});
    EXPECT_LT(glm::length(Position() - start), 0.1f);
    truck->SetCanControl(true);
    // Control is back on here, so only the missing active vehicle can keep the keys from the
    // truck. Both halves measure from the same start, so their drift together must stay under 0.1
    // m.
    engine::VehicleManager::Of(engine).SetActivePlayerVehicle(nullptr);
    Drive(2, {Key::Up});
    EXPECT_LT(glm::length(Position() - start), 0.1f);
}

TEST_F(DriveTest, HeadlightsSwitchTheirObjects) {
    engine::Transform* lowLights = truck->transform->Find("Headlights/LowBeam");
    engine::Transform* highLights = truck->transform->Find("Headlights/HighBeam");
    ASSERT_NE(lowLights, nullptr);
    ASSERT_NE(highLights, nullptr);
    engine::GameObject* low = lowLights->gameObject;
    engine::GameObject* high = highLights->gameObject;
    EXPECT_FALSE(low->ActiveSelf());
    truck->SetLowBeamHeadlights(true);
    EXPECT_TRUE(low->ActiveSelf());
    truck->SetHighBeamHeadlights(true);
    // Low goes off while high stays on, which shows that the two beams are switched separately.
    truck->SetLowBeamHeadlights(false);
    EXPECT_FALSE(low->ActiveSelf());
    EXPECT_TRUE(high->ActiveSelf());
}

TEST_F(DriveTest, WheelModelsSpinAndSteer) {
    engine::GameObject* front = engine.Find("Truck3/WheelModels/Wheel_FL");
    ASSERT_NE(front, nullptr);
    Drive(1, {Key::Up, Key::Right});
    // The truck's inverse rotation removes its own heading and leaves the axle as the truck sees
    // it. Spin turns about this axle and does not move it, so only steering shows: a right turn by
    // angle a gives z = -sin(a), and -0.1 is about 6 degrees.
    const glm::vec3 axle = glm::inverse(truck->transform->Rotation()) *
                           (front->transform->Rotation() * glm::vec3(1, 0, 0));
    EXPECT_LT(axle.z, -0.1f);  // steered right
    const glm::quat before = front->transform->LocalRotation();
    Drive(0.1f, {Key::Up});
    // A quaternion and its negative are the same rotation, hence the absolute value. A dot product
    // of 0.9999 is a turn of about 1.6 degrees.
    EXPECT_LT(std::abs(glm::dot(before, front->transform->LocalRotation())), 0.9999f);  // spinning
    auto* wheel = engine.Find("Truck3/WheelColliders/WheelCollider_FL")
                      ->GetComponent<engine::WheelCollider>();
    EXPECT_TRUE(wheel->IsGrounded());
    engine::WheelHit hit;
    ASSERT_TRUE(wheel->GetGroundHit(&hit));
    EXPECT_EQ(hit.collider->gameObject->Name(), "Road");
    // The visible model must sit where the physics wheel is, to within a millimetre.
    EXPECT_NEAR(glm::length(front->transform->Position() - wheel->State().position), 0.0f, 1e-3f);
}

TEST_F(DriveTest, SameKeysGiveTheSamePoseAfterTenSeconds) {
    // Each run builds its own engine, so the fixture's truck and its state cannot leak into the
    // comparison.
    auto run = [] {
        engine::Engine local;
        local.scenes.LoadScene("drive_test");
        local.Step();
        auto* t = local.Find("Truck3")->GetComponent<engine::VehicleController>();
        cqtest::DriveScene::HandOver(*t);
        local.input.QueueKey(Key::Up, true);
        // 600 frames are ten seconds at 60 a second. Up stays held throughout, with 80 frames of
        // right from frame 120 and 80 of left from frame 300.
        for (int frame = 0; frame < 600; ++frame) {
            if (frame == 120)
                local.input.QueueKey(Key::Right, true);
            if (frame == 200)
                local.input.QueueKey(Key::Right, false);
            if (frame == 300)
                local.input.QueueKey(Key::Left, true);
            if (frame == 380)
                local.input.QueueKey(Key::Left, false);
            local.Step();
        }
        const glm::vec3 p = t->transform->Position();
        const glm::quat r = t->transform->Rotation();
        return std::vector<float>{p.x, p.y, p.z, r.w, r.x, r.y, r.z};
    };
    const auto first = run();
    // Compared exactly, with no tolerance: any difference between the runs, such as a dependence
    // on wall-clock time, fails the test.
    EXPECT_EQ(first, run());
    EXPECT_GT(first[2], 40.0f);  // well down the road, through both turns
}

TEST_F(DriveTest, ScenePlaysWithoutErrors) {
    // Capturing starts after SetUp, so it covers the driving and not the loading of the scene.
    engine::LogCapture log;
    Drive(5, {Key::Up});
    Drive(3, {Key::Up, Key::Left});
    EXPECT_FALSE(log.ContainsError(""));
}

}  // namespace
