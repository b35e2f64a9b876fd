// The overload failure on the real trucks, and the rule that calls it: cargo heavier than
// the truck's rated load (the current classic mission's cargo weight against `ratedLoad`)
// breaks the truck as soon as it is set on the truck for securing: the wheels come off as
// bodies of their own and fall away.
#include <gtest/gtest.h>

#include <vector>

#include "engine/data/scene_builder.h"
#include "engine/physics/collider.h"
#include "engine/vehicle/wheel_collider.h"
#include "game/crane/pickable_object.h"
#include "game/data/game_data_manager.h"
#include "game/economy/ui_level_fail.h"
#include "tests/game/truck/truck_fixture.h"

namespace {

using trucktest::TruckTest;

// Drives a loaded truck into its overload failure, either directly or through the securing step,
// and reads the result from the truck, the static fail flag and the count of effect copies.
// TruckTest supplies the yard and the truck, so Load must succeed before a test touches `truck`.
class Overload : public TruckTest {
  public:
    // A bare object with no weight of its own set: the cases below pass the same cargo and differ
    // in the mission's weight.
    game::PickableObject* Cargo() {
        engine::GameObject* item = run->CreateGameObject("Cargo", *run->scenes.GetActiveScene());
        return item->AddComponent<game::PickableObject>();
    }
    // The flag is static and outlives the run, so a failure left set would leak into the next
    // test's expectations.
    void TearDown() override { game::UILevelFail::OverloadedFail = false; }
};

TEST_F(Overload, TheWheelsComeOffAsBodiesOfTheirOwnAndFallAway) {
    ASSERT_TRUE(Load({.truck = "trucks/truck_1"}));
    // Collected before the failure, so the same four wheels can be examined after they have left
    // the truck.
    std::vector<engine::WheelCollider*> wheels;
    for (const auto& wheel : truck->GetVehicleController()->Wheels())
        wheels.push_back(wheel.Get());
    ASSERT_EQ(wheels.size(), 4u);
    // The second call must change nothing: a repeated failure would leave two effect copies, and
    // Spawned would return 2.
    truck->OverloadFail();
    truck->OverloadFail();  // once is enough
    EXPECT_TRUE(game::UILevelFail::OverloadedFail);
    EXPECT_EQ(Spawned("TruckOverloadedEffect"), 1);
    EXPECT_FALSE(truck->GetRigidBody()->isKinematic);
    run->RunSeconds(3);
    // A shed wheel has its collider component disabled, while its model sits at the scene root
    // with its own body and a solid collider. The ground's top is at y = 0, so a height under 0.6
    // means the model fell.
    for (engine::WheelCollider* wheel : wheels) {
        engine::Transform* model = wheel->wheelModel.Get();
        SCOPED_TRACE(model->gameObject->Path());
        EXPECT_FALSE(wheel->IsEnabled());
        EXPECT_EQ(model->Parent(), nullptr);
        EXPECT_NE(model->gameObject->GetComponent<engine::Rigidbody>(), nullptr);
        EXPECT_FALSE(model->gameObject->GetComponentInChildren<engine::Collider>()->isTrigger);
        EXPECT_LT(model->Position().y, 0.6f) << "on the ground, not on the truck";
    }
    EXPECT_LT(truck->transform->Position().y, 0.0f) << "the chassis sat down";
}

struct RuleCase {
    const char* truck;
    float ratedLoad;  // what the prefab should say
    int cargoWeight;  // kg, the mission's
    bool overloaded;
};

class OverloadRule : public Overload, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(OverloadRule, CargoHeavierThanTheRatedLoadBreaksTheTruckWhenItIsSetOnIt) {
    const RuleCase& c = GetParam();
    // Written before Load, which saves gameData to the run's assets and starts the game from it.
    // Index 0 is the mission started below.
    gameData["allClassicMissions"][0]["objectWeight"] = c.cargoWeight;
    ASSERT_TRUE(Load({.truck = c.truck}));
    EXPECT_FLOAT_EQ(truck->ratedLoad, c.ratedLoad);
    game::GameDataManager::StartClassicMission(0);
    truck->EnableTruckSecuringPart(Cargo());
    EXPECT_EQ(truck->IsOverloaded(), c.overloaded);
    EXPECT_EQ(game::UILevelFail::OverloadedFail, c.overloaded);
    EXPECT_EQ(Spawned("TruckOverloadedEffect"), c.overloaded ? 1 : 0);
}

// The first two rows pin the limit: 1500 kg on a 1500 kg truck holds, 1501 breaks it, so the
// comparison is strictly greater.
INSTANTIATE_TEST_SUITE_P(Trucks, OverloadRule,
                         ::testing::Values(RuleCase{"trucks/truck_1", 1500, 1500, false},
                                           RuleCase{"trucks/truck_1", 1500, 1501, true},
                                           RuleCase{"trucks/truck_3", 4000, 2500, false},
                                           RuleCase{"trucks/truck_5", 8000, 9000, true}));

// StartClassicMission is skipped here, so the cargo has no mission weight to compare with the
// rated load.
TEST_F(Overload, WithoutAClassicMissionNoWeightIsKnownAndNothingBreaks) {
    ASSERT_TRUE(Load({.truck = "trucks/truck_1"}));
    truck->EnableTruckSecuringPart(Cargo());
    EXPECT_FALSE(truck->IsOverloaded());
}

TEST(TruckTypes, EachVariantSaysItsTypeAndRatedLoad) {
    const struct {
        const char* prefab;
        game::TruckType type;
        float ratedLoad;
    } cases[] = {{"trucks/truck_1", game::TruckType::Truck1, 1500},
                 {"trucks/truck_2", game::TruckType::Truck2, 2500},
                 {"trucks/truck_3", game::TruckType::Truck3, 4000},
                 {"trucks/truck_4", game::TruckType::Truck4, 6000},
                 {"trucks/truck_5", game::TruckType::Truck5, 8000}};
    engine::Engine run;
    run.scenes.CreateScene("yard");
    // Starting from zero makes the first truck prove a positive load; after that each load must
    // exceed the one before, so the order of the table matters.
    float last = 0;
    for (const auto& c : cases) {
        engine::GameObject* object = engine::SceneBuilder::InstantiatePrefab(run, c.prefab);
        ASSERT_NE(object, nullptr) << c.prefab;
        auto* truck = object->GetComponent<game::TruckScript>();
        ASSERT_NE(truck, nullptr) << c.prefab;
        EXPECT_EQ(truck->truckType, c.type) << c.prefab;
        EXPECT_FLOAT_EQ(truck->ratedLoad, c.ratedLoad) << c.prefab;
        EXPECT_GT(truck->ratedLoad, last) << "bigger trucks carry more";
        last = truck->ratedLoad;
        // The comparison below works both ways: trucks 4 and 5 must have a trailer body, and the
        // other three must have none.
        const bool tows = c.type == game::TruckType::Truck4 || c.type == game::TruckType::Truck5;
        EXPECT_EQ(truck->trailerRb.Get() != nullptr, tows) << c.prefab;
        if (tows) {
            EXPECT_EQ(truck->trailerRb->gameObject->Name(), "Trailer");
        }
    }
}

}  // namespace
