// The next-truck bar on the level-complete screen, driven by completions recorded in the
// real progress store and played through the screen's buttons: one step per mission, the
// unlock of trucks 2 and 3 with "UnlockedTrucks" raised, the pop-up after the flying cash
// and its claim, and the state once every truck is unlocked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/presentation/sound_manager.h"
#include "next_truck_fixture.h"

namespace {

using nexttrucktest::NextTruckTest;

struct Completion {
    const char* after;    // what the player has done
    float fill;           // the bar once the screen's bar sequence ends
    const char* text;     // what one mission adds, shown while it fills
    const char* current;  // icon of the newest truck
    const char* next;     // icon of the truck the bar fills toward
    float lastVal;        // stored afterwards
    int currentUnlocked;  // stored afterwards
    int unlockedTrucks;   // the garage's count afterwards
    bool popup;           // the new-truck pop-up follows the cash
};

// Missions 1-3 are driven on truck 1 and unlock truck 2; missions 4-7 unlock truck 3.
const Completion kMissions[] = {
    {"mission 1", 1.0f / 3, "+33%", "truck_1", "truck_2", 1, -100, -100, false},
    {"mission 2", 2.0f / 3, "+33%", "truck_1", "truck_2", 2, -100, -100, false},
    {"mission 3", 1, "+33%", "truck_1", "truck_2", 0, 1, 1, true},
    {"mission 4", 0.25f, "+25%", "truck_2", "truck_3", 1, 1, 1, false},
    {"mission 5", 0.5f, "+25%", "truck_2", "truck_3", 2, 1, 1, false},
    {"mission 6", 0.75f, "+25%", "truck_2", "truck_3", 3, 1, 1, false},
    {"mission 7", 1, "+25%", "truck_2", "truck_3", 0, 2, 2, true},
};

TEST_F(NextTruckTest, EachMissionFillsOneStepAndMissions3And7UnlockTrucks2And3) {
    game::SoundManager::CanPlayHaptic = true;  // the switch the menu's sound manager reads
    for (int mission = 0; mission < 7; ++mission) {
        const Completion& c = kMissions[mission];
        SCOPED_TRACE(c.after);
        const int haptics = SuccessHaptics();
        CompleteMission(mission);
        EXPECT_EQ(SuccessHaptics() - haptics, c.popup ? 1 : 0) << "the success haptic on unlock";
        EXPECT_NEAR(Fill(), c.fill, 1e-4f);
        EXPECT_EQ(ProgressText(), c.text);
        EXPECT_EQ(CurrentIcon(), c.current);
        EXPECT_EQ(NextIcon(), c.next);
        EXPECT_EQ(panel->newItemImageOnComplete->SpriteName(), c.next);
        EXPECT_FLOAT_EQ(StoredLastValue(), c.lastVal);
        EXPECT_EQ(StoredCurrentUnlocked(), c.currentUnlocked);
        EXPECT_EQ(StoredUnlockedTrucks(), c.unlockedTrucks);
        EXPECT_EQ(Shown(panel->_newUnlockMark), c.popup);
        EXPECT_EQ(Shown(panel->_rays), c.popup);
        EXPECT_EQ(Shown(panel->_questionMark), !c.popup);
        if (c.popup) {
            EXPECT_EQ(game::GarageController::CurrentSelectedTruck(), c.unlockedTrucks)
                << "the new truck is the one the garage shows";
            EXPECT_NEAR(panel->newItemImage->transform->LocalScale().x, 3, 1e-3f)
                << "the new truck's icon ends the reveal at three times its size";
            EXPECT_EQ(panel->newItemImage->color, glm::vec4(1)) << "the new truck is untinted";
            EXPECT_EQ(panel->currentItemImage->color, panel->_halfLockColor);
        } else {
            EXPECT_EQ(panel->newItemImage->color, panel->_lockColor);
        }

        // The pop-up waits for the cash: nothing shows it before the reward is credited.
        EXPECT_FALSE(popup->ActiveSelf());
        ClaimReward();
        ASSERT_EQ(popup->ActiveSelf(), c.popup);
        if (c.popup) {
            ASSERT_TRUE(player.Tap(nexttrucktest::kClaimTruck));
            engine.Step();
            EXPECT_FALSE(popup->ActiveSelf()) << "claimed, the pop-up goes";
        }
        CloseScreen();
    }
    EXPECT_FALSE(panel->gameObject->ActiveSelf()) << "closing the screen closes its panel";
}

TEST_F(NextTruckTest, ThePopUpsClaimRunsTheClaimActionBeforeItHides) {
    prefs.SetFloat("lastVal", 2);
    CompleteMission(2);
    ASSERT_TRUE(game::NewItemUnlocked::IsNewItemUnlocked());

    // Handed over as the screen hands over its own, after the cash has landed.
    std::vector<std::string> order;
    panel->ShowUnlockItemPanel([&] {
        order.push_back(popup->ActiveSelf() ? "claim action, pop-up up" : "claim action, gone");
    });
    ASSERT_TRUE(popup->ActiveSelf());
    engine.Step();
    ASSERT_TRUE(player.Tap(nexttrucktest::kClaimTruck));
    order.push_back(popup->ActiveSelf() ? "pop-up up" : "pop-up hidden");
    EXPECT_EQ(order, (std::vector<std::string>{"claim action, pop-up up", "pop-up hidden"}));

    // Without an unlock the completion runs at once and nothing shows.
    CloseScreen();
    CompleteMission(3);
    int claimed = 0;
    panel->ShowUnlockItemPanel([&] { ++claimed; });
    EXPECT_EQ(claimed, 1);
    EXPECT_FALSE(popup->ActiveSelf());
}

TEST_F(NextTruckTest, EveryTruckUnlockedShowsTheFullBarTheLastTruckAndMaxWithoutASequence) {
    prefs.SetInt("currentUnlocked", 4);
    prefs.SetInt("UnlockedTrucks", 4);
    prefs.SetFloat("lastVal", 0);
    engine::LogCapture log;
    game::GameDataManager::StartClassicMission(11);
    game::GameDataManager::CompleteClassicMission(3);
    complete->SetCashReward(200);
    complete->LevelCompleted(0, 3);
    EXPECT_TRUE(complete->_uiParent->ActiveSelf()) << "the reward panel shows at once";
    EXPECT_TRUE(log.Contains("All Items Unlocked"));
    EXPECT_FLOAT_EQ(Fill(), 1);
    EXPECT_EQ(CurrentIcon(), "truck_5");
    EXPECT_TRUE(Shown(panel->_maxText));
    EXPECT_FALSE(NextShown());
    EXPECT_FALSE(Shown(panel->_questionMark));
    EXPECT_FALSE(panel->_progressText->gameObject->ActiveSelf());

    ASSERT_TRUE(player.RunUntil([&] { return complete->_readyToContinue; }, 5, "the count-up"));
    engine.Step();
    EXPECT_FLOAT_EQ(Fill(), 1) << "no bar sequence ran";
    ClaimReward();
    EXPECT_FALSE(popup->ActiveSelf());
    EXPECT_EQ(StoredCurrentUnlocked(), 4);
    EXPECT_FLOAT_EQ(StoredLastValue(), 0);
    EXPECT_EQ(StoredUnlockedTrucks(), 4);
}

TEST_F(NextTruckTest, OneCompletionIsOneStepHoweverOftenTheBarIsAskedToMove) {
    CompleteMission(0);
    ASSERT_FLOAT_EQ(StoredLastValue(), 1);
    engine::LogCapture log;
    panel->MoveBar();  // a second fill for the same completion
    engine.RunSeconds(2);
    EXPECT_FLOAT_EQ(StoredLastValue(), 1);
    EXPECT_NEAR(Fill(), 1.0f / 3, 1e-4f);
    EXPECT_TRUE(log.Contains("one completed mission fills the bar once"));
}

TEST_F(NextTruckTest, ClosingTheScreenMidFillKeepsTheMissionsStep) {
    game::GameDataManager::StartClassicMission(0);
    game::GameDataManager::CompleteClassicMission(3);
    complete->LevelCompleted(0, 3);
    // The intro hands over to the bar after a quarter second; close while it fills.
    ASSERT_TRUE(player.RunUntil([&] { return Fill() > 0.05f; }, 3, "the bar starts filling"));
    CloseScreen();
    EXPECT_FLOAT_EQ(StoredLastValue(), 1);
    CompleteMission(1);
    EXPECT_FLOAT_EQ(StoredLastValue(), 2);
    EXPECT_NEAR(Fill(), 2.0f / 3, 1e-4f);
}

}  // namespace
