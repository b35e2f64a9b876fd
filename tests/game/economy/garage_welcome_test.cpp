// A new player's welcome in the garage, through missions 1 and 2: the free first truck (its
// purchase scene, no cash taken and nothing stored), mission 1 from the play panel, back in
// the garage to clean the dirty truck (3 s of cleaning), then mission 2 from the play panel.
// Played from the splash through pointer input; mission 1 is driven by the mission helpers.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/mesh_renderer.h"
#include "game/flow/game_controller.h"
#include "garage_fixture.h"

namespace {

using garagetest::GarageTest;

class GarageWelcome : public GarageTest {
  public:
    const engine::Material* TruckBody() const {
        return garage->firstTruckRenderer->SharedMaterial();
    }
    // The welcome's screen for MISSIONNO: its panel, the first truck and no showroom.
    void ExpectWelcome(const char* panel) {
        EXPECT_TRUE(IsShown(panel));
        EXPECT_TRUE(garage->tempTruck->ActiveInHierarchy());
        EXPECT_EQ(ShownTrucks(), "") << "no showcase truck in the welcome";
        for (const char* hidden : {"ExitButton", "PrevButton", "NextButton", "FirstPlayPanel"})
            EXPECT_FALSE(IsShown(hidden)) << hidden;
        EXPECT_FALSE(WidgetShown("ClassicCard")) << "the welcome stands in for the play screen";
        EXPECT_FALSE(WidgetShown("TopBar"));
    }
    bool MissionLoads(const char* scene) {
        return player.RunUntil(
            [&] {
                const game::GameController* level = game::GameController::instance.Get();
                return level != nullptr && level->gameObject->GetScene()->Name() == scene;
            },
            10, std::string(scene) + " to load from the play panel");
    }
};

TEST_F(GarageWelcome, ANewPlayerTakesTheFreeTruckCleansItAfterMissionOneAndPlaysMissionTwo) {
    ASSERT_TRUE(OpenGarage(0));
    ExpectWelcome("BuyPanel");

    // The purchase scene: the unlock camera, the effect, then the play panel 1.5 s on.
    const int cash = prefs.GetInt("GameCash", 0);
    ASSERT_TRUE(TapGarage("BuyButton"));
    engine.Step();
    EXPECT_TRUE(Reported("BuyFirstTruck"));
    EXPECT_FALSE(IsShown("BuyPanel"));
    EXPECT_TRUE(garage->_unlockCamera->ActiveSelf());
    engine.RunSeconds(0.6f);
    EXPECT_TRUE(garage->_unlockVfx->ActiveSelf());
    engine.RunSeconds(0.5f);
    EXPECT_FALSE(garage->_unlockCamera->ActiveSelf()) << "the showroom view is back";
    EXPECT_FALSE(IsShown("FirstPlayPanel"));
    ASSERT_TRUE(player.RunUntil([&] { return IsShown("FirstPlayPanel"); }, 1, "the play panel"));
    EXPECT_EQ(prefs.GetInt("GameCash", 0), cash) << "the first truck is free";
    EXPECT_FALSE(prefs.HasKey("UnlockedTrucks")) << "the first truck is unlocked already";

    ASSERT_TRUE(TapGarage("PlayButton"));
    ASSERT_TRUE(MissionLoads("mission_01"));
    EXPECT_TRUE(Reported("OnFirstPlay1"));
    engine.Step();
    ASSERT_TRUE(Found());
    // A new player's first level starts in securing, the cargo already on the truck.
    engine.RunSeconds(1);
    ASSERT_TRUE(TieAll());
    ASSERT_TRUE(player.Tap(Hud(missiontest::kDriveButton)));
    Drive(missiontest::CleanLine, 30);
    ASSERT_TRUE(level->HasEnded());
    ASSERT_TRUE(Claim());

    // Back in the garage after mission 1: the truck came back dirty.
    ASSERT_TRUE(player.RunUntil([&] { return IsShown("RepairingPanel") && !Transitioning(); }, 20,
                                "the clean panel"));
    garage = game::GarageController::Instance.Get();
    ASSERT_NE(garage, nullptr);
    ExpectWelcome("RepairingPanel");
    EXPECT_NE(TruckBody(), garage->clearMat.Get()) << "there is something to clean";

    ASSERT_TRUE(TapGarage("CleanButton"));
    engine.Step();
    EXPECT_TRUE(Reported("CleanTheTruck"));
    EXPECT_FALSE(IsShown("RepairingPanel")) << "one cleaning at a time";
    EXPECT_TRUE(IsShown("CleaningLoadingPanel"));
    EXPECT_TRUE(garage->cleaningParticles->ActiveSelf());
    engine.RunSeconds(2.8f);
    EXPECT_NE(TruckBody(), garage->clearMat.Get()) << "still cleaning";
    EXPECT_FALSE(IsShown("FirstPlayPanel"));
    ASSERT_TRUE(player.RunUntil([&] { return IsShown("FirstPlayPanel"); }, 0.5f,
                                "the play panel 3 s after the clean"));
    EXPECT_EQ(TruckBody(), garage->clearMat.Get()) << "the truck looks clean";
    EXPECT_FALSE(garage->cleaningParticles->ActiveSelf());
    EXPECT_FALSE(IsShown("CleaningLoadingPanel"));

    ASSERT_TRUE(TapGarage("PlayButton"));
    ASSERT_TRUE(MissionLoads("mission_02"));
    EXPECT_TRUE(Reported("OnFirstPlay2"));
    EXPECT_EQ(game::GarageController::Instance.Get(), nullptr) << "the garage makes way";
}

}  // namespace
