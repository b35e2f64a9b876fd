// The HUD's golden-truck reward on the truck itself: mission_01 on the game's own assets, the
// boost button tapped as a finger taps it and the advert played by the test adverts. A
// watched advert makes the truck golden and doubles its top speed for the level; an advert
// closed early or never shown changes nothing.
#include <gtest/gtest.h>

#include <string>

#include "engine/vehicle/vehicle_controller.h"
#include "game/economy/truck_upgrade.h"
#include "tests/game/flow/hud_fixture.h"

namespace {

using engine::sdk::TestAdverts;

struct RewardCase {
    const char* name;
    TestAdverts::ShowOutcome outcome;
    bool granted;
};

class GoldenReward : public hudtest::HudTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(GoldenReward, AWatchedAdvertMakesTheTruckGoldenAndTwiceAsFast) {
    const RewardCase& c = GetParam();
    sdk.adverts->showOutcome = c.outcome;
    // A player past the first mission, who is offered the boost and whose truck is clean.
    prefs.SetInt("firstTimeOpen", 1);
    prefs.SetInt("CurrentClassicMissionNo", 1);
    prefs.SetInt("UpgradeTruck->Speed->LevelTruck1", 2);
    Load(false);
    game::TruckUpgrade* upgrade = truck->gameObject->GetComponent<game::TruckUpgrade>();
    ASSERT_NE(upgrade, nullptr);
    const float top = upgrade->speeds[2];
    engine::VehicleController& controller = *truck->GetVehicleController();
    ASSERT_FLOAT_EQ(controller.maxSpeed, top);
    const engine::Material* plain = upgrade->myRenderer->SharedMaterial();

    ASSERT_TRUE(player->Tap(hudtest::kTap));
    run->RunSeconds(1);
    hud->StartTruckDrive();
    ASSERT_TRUE(Shown(hudtest::kSpeed2x));
    ASSERT_TRUE(player->Tap(hudtest::kSpeed2x));
    run->RunSeconds(1);

    EXPECT_EQ(upgrade->GoldenForLevel(), c.granted);
    EXPECT_FLOAT_EQ(controller.maxSpeed, c.granted ? 2 * top : top);
    const engine::Material* body = upgrade->myRenderer->SharedMaterial();
    if (c.granted) {
        EXPECT_EQ(body->color, upgrade->goldMat.Get()->color);
    } else {
        EXPECT_EQ(body, plain);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, GoldenReward,
    ::testing::Values(RewardCase{"Watched", TestAdverts::ShowOutcome::Watched, true},
                      RewardCase{"ClosedEarly", TestAdverts::ShowOutcome::ClosedEarly, false},
                      RewardCase{"FailsToShow", TestAdverts::ShowOutcome::FailsToDisplay, false}),
    [](const ::testing::TestParamInfo<RewardCase>& info) { return std::string(info.param.name); });

}  // namespace
