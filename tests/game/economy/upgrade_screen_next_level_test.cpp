// A level bought on the upgrade screen is on the truck of the next level played: after
// buying speed, steering and durability for the first truck on the screen, mission_01 (a
// Truck1 mission) is loaded and its truck reads the stored levels into its vehicle.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/truck/truck_script.h"
#include "upgrade_screen_fixture.h"

namespace {

using upgradetest::UpgradeScreenTest;

TEST_F(UpgradeScreenTest, TheNextLevelsTruckHasTheLevelsBought) {
    SetCash(1000);
    Open();
    Buy(upgradetest::kSpeed);
    Buy(upgradetest::kSteering);
    Buy(upgradetest::kDurability);
    ASSERT_EQ(TruckLevel(upgradetest::kSpeed, "Truck1"), 1);

    ASSERT_TRUE(engine.scenes.LoadScene("mission_01"));
    engine.Step();
    engine.Step();
    game::TruckScript* truck = engine.FindObjectOfType<game::TruckScript>();
    ASSERT_NE(truck, nullptr);
    auto* upgrade = truck->gameObject->GetComponentInChildren<game::TruckUpgrade>(true);
    ASSERT_NE(upgrade, nullptr);
    EXPECT_EQ(upgrade->truckType, game::TruckType::Truck1);
    EXPECT_EQ(upgrade->speedLvl, 1);
    EXPECT_EQ(upgrade->steeringLvl, 1);
    EXPECT_EQ(upgrade->durabilityLvl, 1);
    auto* vehicle = truck->gameObject->GetComponentInChildren<engine::VehicleController>(true);
    ASSERT_NE(vehicle, nullptr);
    ASSERT_GE(upgrade->speeds.size(), 2u);
    EXPECT_FLOAT_EQ(vehicle->maxSpeed, upgrade->speeds[1]);
    EXPECT_GT(upgrade->speeds[1], upgrade->speeds[0]) << "the bought level is the faster one";
    EXPECT_FLOAT_EQ(vehicle->maxSteerAngle, upgrade->steeringAngles[1]);
}

}  // namespace
