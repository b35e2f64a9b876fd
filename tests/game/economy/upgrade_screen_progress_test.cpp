// The truck level bar and the move to the next truck: a new game's stats go to one level
// each, and the third bought moves the screen on to truck 2, whose stats go to five; the
// stored truck number is kept within the truck list.
#include <gtest/gtest.h>

#include <string>

#include "game/modes/on_boarding_controller.h"
#include "upgrade_screen_fixture.h"

namespace {

using upgradetest::UpgradeScreenTest;

// Walks a whole first truck with real purchases. The third one is tapped directly instead of
// through Buy, so that the short time in which the panel is hidden can be observed.
TEST_F(UpgradeScreenTest, ANewGameMovesOnToTheSecondTruckOnceEachStatHasItsLevel) {
    SetCash(1000);
    Open();
    // The target is the sum over the three stats: 3 x 1 level here, 3 x 5 = 15 once the second
    // truck is up.
    EXPECT_EQ(manager->totalUpgradeTarget, 3);
    EXPECT_EQ(manager->currentUpgradeCounter, 0);
    EXPECT_EQ(Label("CurrentLevel"), "LV.1");
    EXPECT_EQ(Label("NextLevel"), "LV.2");
    EXPECT_TRUE(trucks[0]->ActiveSelf());
    EXPECT_FALSE(trucks[1]->ActiveSelf());
    for (const upgradetest::Stat& stat :
         {upgradetest::kSpeed, upgradetest::kSteering, upgradetest::kDurability}) {
        EXPECT_EQ(ShownMarks(stat), 1) << stat.row;
        EXPECT_EQ(Button(stat)->MaxLevels(), 1) << stat.row;
    }
    // The same image is read again after the move to truck 2, so it has to show the new truck's
    // progress from then on.
    engine::Image* bar = At(std::string(upgradetest::kPanel) + "/Header/LevelBar/Track/Fill")
                             ->GetComponent<engine::Image>();

    Buy(upgradetest::kSpeed);
    EXPECT_TRUE(Button(upgradetest::kSpeed)->max) << "one level is the first truck's maximum";
    EXPECT_NEAR(bar->FillAmount(), 1.0f / 3, 1e-4f);
    Buy(upgradetest::kSteering);
    EXPECT_NEAR(bar->FillAmount(), 2.0f / 3, 1e-4f);
    // The fallback of -1 shows that the key is still unwritten: two of the three levels do not
    // raise the maximum yet.
    EXPECT_EQ(prefs.GetInt("UpgradeMaxLevels", -1), -1);

    ASSERT_TRUE(player.Tap(upgradetest::ButtonPath(upgradetest::kDurability)));
    ASSERT_TRUE(player.RunUntil([&] { return !PanelShown(); }, 1, "the screen blinks out"));
    // The stored truck number counts from 0, so 1 is the second truck. Both values are already in
    // the store while the panel is hidden, before the screen returns with them.
    EXPECT_EQ(prefs.GetInt("TruckUpgrade+Truckno", -1), 1);
    EXPECT_EQ(prefs.GetInt("UpgradeMaxLevels", -1), 5);
    ASSERT_TRUE(player.RunUntil([&] { return PanelShown(); }, 1.5f, "the screen comes back"));
    // Three first levels at 100 each; moving on to the next truck costs nothing itself.
    EXPECT_EQ(Cash(), 1000 - 300);

    // Truck 2, five levels a stat, none bought yet.
    EXPECT_FALSE(trucks[0]->ActiveSelf());
    EXPECT_TRUE(trucks[1]->ActiveSelf());
    EXPECT_EQ(manager->totalUpgradeTarget, 15);
    // The counter starts again because it counts the levels of the truck on show, not those bought
    // on truck 1.
    EXPECT_EQ(manager->currentUpgradeCounter, 0);
    EXPECT_EQ(Label("CurrentLevel"), "LV.2");
    EXPECT_EQ(Label("NextLevel"), "MAX") << "truck 2 is the last of this garage";
    EXPECT_NEAR(bar->FillAmount(), 0.0f, 1e-4f);
    engine.RunSeconds(1);
    for (const upgradetest::Stat& stat :
         {upgradetest::kSpeed, upgradetest::kSteering, upgradetest::kDurability}) {
        EXPECT_EQ(ShownMarks(stat), 5) << stat.row;
        EXPECT_EQ(FilledMarks(stat), 0) << stat.row;
        // Prices are kept per truck: truck 1's next speed level would cost 150, yet truck 2 starts
        // at the base price.
        EXPECT_EQ(CostText(stat), "100$") << stat.row;
        EXPECT_FALSE(Button(stat)->max) << stat.row;
    }
    EXPECT_EQ(TruckLevel(upgradetest::kSpeed, "Truck1"), 1);
    EXPECT_EQ(TruckLevel(upgradetest::kSpeed, "Truck2"), 0);
    Buy(upgradetest::kSpeed);
    EXPECT_EQ(TruckLevel(upgradetest::kSpeed, "Truck2"), 1);
    EXPECT_NEAR(bar->FillAmount(), 1.0f / 15, 1e-4f);
}

// With the maximum set to 1, three purchases fill the last truck's bar, which is the condition
// that moves the first truck on.
TEST_F(UpgradeScreenTest, TheLastTruckDoesNotMoveOn) {
    prefs.SetInt("TruckUpgrade+Truckno", 1);
    prefs.SetInt("UpgradeMaxLevels", 1);
    SetCash(1000);
    Open();
    Buy(upgradetest::kSpeed);
    Buy(upgradetest::kSteering);
    Buy(upgradetest::kDurability);
    // Long enough for a blink to start. A visible panel alone would not rule out one that has
    // already ended, so the truck number and the full counter are checked too.
    engine.RunSeconds(1.5f);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(prefs.GetInt("TruckUpgrade+Truckno", -1), 1);
    EXPECT_EQ(manager->currentUpgradeCounter, manager->totalUpgradeTarget);
}

struct TruckNumber {
    int written;
    int stored;
};

class TruckNo : public UpgradeScreenTest, public ::testing::WithParamInterface<TruckNumber> {};

// The list holds two trucks, so valid numbers are 0 and 1: 7 is stored as 1 and -3 as 0. The
// fallback of -99 matches no expected value, so a number that was never written fails.
TEST_P(TruckNo, WritingPastTheLastTruckStoresTheLast) {
    manager->SetTruckNo(GetParam().written);
    EXPECT_EQ(prefs.GetInt("TruckUpgrade+Truckno", -99), GetParam().stored);
    EXPECT_EQ(manager->TruckNo(), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Numbers, TruckNo,
                         ::testing::Values(TruckNumber{0, 0}, TruckNumber{1, 1}, TruckNumber{2, 1},
                                           TruckNumber{7, 1}, TruckNumber{-3, 0}),
                         [](const auto& info) {
                             // Test names may not contain a minus sign, so -3 is named Minus3.
                             const int w = info.param.written;
                             return (w < 0 ? "Minus" + std::to_string(-w) : std::to_string(w));
                         });

TEST_F(UpgradeScreenTest, TheCloseButtonHidesTheScreenAndTheOpenButtonBringsItBack) {
    Open();
    ASSERT_TRUE(player.Tap(upgradetest::kClose));
    engine.Step();
    EXPECT_FALSE(PanelShown());
    Open();
}

// Each stat bought reports "upgrade_truck" with its stat and the truck's number, and walks
// the onboarding hints on: 1stUpgrade -> 2ndUpgrade -> 3rdUpgrade -> TapToStart.
TEST_F(UpgradeScreenTest, EachUpgradeIsReportedAndMovesTheHintsOn) {
    engine::GameObject* hintsObject =
        engine::SceneBuilder::InstantiatePrefab(engine, "ui/onboarding_hints");
    ASSERT_NE(hintsObject, nullptr);
    auto* hints = hintsObject->GetComponent<game::OnBoardingController>();
    ASSERT_NE(hints, nullptr);
    // The chain needs a starting point: each purchase replaces the hint that is up, beginning with
    // this one.
    hints->EnableOnBoarding("1stUpgrade");
    engine.Step();
    auto up = [&](const char* name) { return hints->IsOnBoardingActive({name}); };
    ASSERT_TRUE(up("1stUpgrade"));
    SetCash(1000);
    Open();

    struct Step {
        upgradetest::Stat stat;
        const char* parameter;
        const char* before;
        const char* after;
        // Seconds from the purchase until the next hint appears; the last hint waits longer than
        // the others.
        float delay;
    };
    const Step steps[] = {{upgradetest::kSpeed, "speed", "1stUpgrade", "2ndUpgrade", 0.1f},
                          {upgradetest::kSteering, "steering", "2ndUpgrade", "3rdUpgrade", 0.1f},
                          {upgradetest::kDurability, "durability", "3rdUpgrade", "TapToStart", 1}};
    // The order matters, since each step expects the hint that the step before left showing.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.parameter);
        // A new capture for each step keeps an earlier purchase's report from satisfying this one.
        engine::LogCapture log;
        ASSERT_TRUE(player.Tap(upgradetest::ButtonPath(step.stat)));
        engine.Step();
        EXPECT_FALSE(up(step.before));
        EXPECT_FALSE(up(step.after)) << "not before its delay";
        // The extra 0.1 s is a margin, so the last hint is looked for 1.1 s after the frame that
        // follows the tap.
        engine.RunSeconds(step.delay + 0.1f);
        EXPECT_TRUE(up(step.after));
        bool reported = false;
        // The expected text is, for example, "upgrade_truck(speed=1)". The reported number counts
        // from 1 while the stored one counts from 0, and the durability purchase still reports 1
        // although it completes the truck.
        for (const engine::LogLine& line : log.lines)
            reported = reported || line.text.find(std::string("upgrade_truck(") + step.parameter +
                                                  "=1)") != std::string::npos;
        EXPECT_TRUE(reported) << "the first truck reports 1";
        // Lets the cool-down run out before the next stat is tapped.
        engine.RunSeconds(game::ButtonInfoUpgrade::kCoolDownSeconds);
    }
}

}  // namespace
