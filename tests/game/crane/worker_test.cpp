// The worker figure on a headless yard with the game's real truck: it gives way once when
// the truck drives into its zone (its body goes, its animation stops, it drops the
// behaviour), nothing else makes it give way, and a truck that still touches it fails the
// level through the truck's own worker hit.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/log.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/animator.h"
#include "game/crane/worker_controller.h"
#include "support/player.h"
#include "tests/game/truck/truck_fixture.h"

namespace {

using engine::Key;

// The game's worker AHEAD metres in front of the truck, given a body of its own (a worker that
// walks about on one), inside a "Crowd" object with another body (the next one up, which must
// never be taken).
class WorkerYard : public trucktest::TruckTest {
  public:
    cqtest::Player player{*run};
    engine::GameObject* worker = nullptr;
    engine::GameObject* crowd = nullptr;

    bool LoadWorker(float ahead) {
        nlohmann::json scene = trucktest::YardScene({});
        scene["objects"].push_back(
            {{"name", "Crowd"},
             {"components", {{{"type", "Rigidbody"}, {"isKinematic", true}}}},
             {"children",
              {{{"prefab", "props/worker"},
                {"position", {0, 0, ahead}},
                {"components", {{{"type", "Rigidbody"}, {"isKinematic", true}}}}}}}});
        WriteScene("yard", scene.dump());
        WriteGameData(gameData);
        std::string error;
        EXPECT_TRUE(game::StartGame(*run, &error)) << error;
        run->scenes.LoadScene("yard");
        run->Step();
        truck = run->FindObjectOfType<game::TruckScript>();
        worker = run->Find("Crowd/Worker");
        crowd = run->Find("Crowd");
        if (truck == nullptr || worker == nullptr)
            return false;
        truck->InitTruck();
        run->RunSeconds(1);
        return true;
    }
    bool GaveWay() const {
        return worker->GetComponentInChildren<game::WorkerController>() == nullptr;
    }
    glm::quat ArmPose() const {
        return run->Find("Crowd/Worker/ArmRight")->transform->LocalRotation();
    }
    bool ArmMoves() {
        const glm::quat before = ArmPose();
        run->RunSeconds(0.2f);
        return std::abs(glm::dot(before, ArmPose())) < 0.99999f;
    }
    void DriveOn() {
        HandOver();
        run->input.QueueKey(Key::Up, true);
    }
};

// Driving in, the truck's colliders come in one after another; set down beside the truck,
// the worker meets them all in one step. Either way only the worker's own body goes.
TEST_F(WorkerYard, GivesWayOnceWhenTheTruckComesIn) {
    for (bool allAtOnce : {false, true}) {
        const char* how = allAtOnce ? "set down beside the truck" : "driven into";
        ASSERT_TRUE(LoadWorker(20));
        ASSERT_NE(worker->GetComponent<engine::Rigidbody>(), nullptr);
        ASSERT_TRUE(worker->GetComponent<engine::Animator>()->IsEnabled());
        ASSERT_TRUE(ArmMoves()) << "the worker waves while it waits";
        run->RunSeconds(1);
        EXPECT_FALSE(GaveWay()) << "gave way with no truck near";
        if (allAtOnce)
            worker->transform->SetPosition(truck->transform->Position() + glm::vec3(4, 0, 0));
        else
            DriveOn();
        ASSERT_TRUE(player.RunUntil([&] { return GaveWay(); }, 8, how));
        run->Step();
        EXPECT_EQ(worker->GetComponent<engine::Rigidbody>(), nullptr) << how;
        EXPECT_FALSE(worker->GetComponent<engine::Animator>()->IsEnabled()) << how;
        EXPECT_FALSE(ArmMoves()) << how << ": the animation goes on";
        run->RunSeconds(1);
        EXPECT_NE(crowd->GetComponent<engine::Rigidbody>(), nullptr) << how;
        EXPECT_NE(worker->GetComponent<engine::CapsuleCollider>(), nullptr) << how;
    }
}

// Anything that is not a truck (a falling crate) leaves the worker as it is.
TEST_F(WorkerYard, OnlyATruckMakesItGiveWay) {
    ASSERT_TRUE(LoadWorker(20));
    engine::GameObject* crate = run->CreateGameObject("Crate", *run->scenes.GetActiveScene());
    crate->transform->SetPosition(worker->transform->Position() + glm::vec3(2, 3, 0));
    crate->AddComponent<engine::BoxCollider>()->size = {1, 1, 1};
    crate->AddComponent<engine::Rigidbody>()->mass = 20;
    run->RunSeconds(2);
    EXPECT_LT(crate->transform->Position().y, 1.0f) << "the crate did not fall into the zone";
    EXPECT_FALSE(GaveWay());
    EXPECT_NE(worker->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_TRUE(worker->GetComponent<engine::Animator>()->IsEnabled());
}

// After giving way the worker still stands there: driving on into it is the truck's worker
// hit (its failure haptic; the level controller, when there is one, fails the level).
TEST_F(WorkerYard, DrivingIntoTheWorkerStillFailsThroughTheTruck) {
    ASSERT_TRUE(LoadWorker(14));
    DriveOn();
    truck->Invoke("EnableCollision", 0);  // armed, as after a first knock on the way
    ASSERT_TRUE(player.RunUntil([&] { return FailureHaptics() > 0; }, 8, "the worker hit"));
    EXPECT_TRUE(GaveWay());
    EXPECT_EQ(FailureHaptics(), 1);
}

}  // namespace
