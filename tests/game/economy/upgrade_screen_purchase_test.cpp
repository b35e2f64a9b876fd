// Buying stat levels on the upgrade screen through its buttons: the price of each level and
// what is paid for it, the labels and marks, the truck's own stat level, the cool-down, the
// maximum, and the advert badge when the cash is short.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/format.h"
#include "support/allocation/allocation_counter.h"
#include "upgrade_screen_fixture.h"

namespace {

using upgradetest::Stat;
using upgradetest::UpgradeScreenTest;

struct Level {
    float storedPrice;  // the price of this level as kept in the store
    const char* shown;  // the label: the whole part, grouped, "$"
    int paid;
};

// Base 100, the default growth: each price is the one before and half of it.
constexpr Level kLevels[] = {{100, "100$", 100},
                             {150, "150$", 150},
                             {225, "225$", 225},
                             {337.5f, "337$", 337},
                             {506.25f, "506$", 506}};
constexpr int kAllFive = 100 + 150 + 225 + 337 + 506;

class BuyEachStat : public UpgradeScreenTest, public ::testing::WithParamInterface<Stat> {};

// On the second truck every stat goes to 5. With exactly the five prices in hand each level
// is bought for cash, the last one with a balance equal to its price.
TEST_P(BuyEachStat, UpToItsMaximumAtEachLevelsPrice) {
    const Stat stat = GetParam();
    prefs.SetInt("UpgradeMaxLevels", 5);
    prefs.SetInt("TruckUpgrade+Truckno", 1);
    SetCash(kAllFive);
    Open();
    game::ButtonInfoUpgrade* button = Button(stat);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(ShownMarks(stat), 5);

    int balance = kAllFive;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        const Level& level = kLevels[i];
        EXPECT_FLOAT_EQ(button->CashValueRequired(), level.storedPrice);
        EXPECT_EQ(CostText(stat), level.shown);
        EXPECT_EQ(LevelText(stat), "Lv. " + std::to_string(i + 1));
        EXPECT_EQ(FilledMarks(stat), i);
        EXPECT_TRUE(Part(stat, "CashThings")->ActiveSelf()) << "the balance covers the price";
        EXPECT_FALSE(Part(stat, "AdThings")->ActiveSelf());

        Buy(stat);
        balance -= level.paid;
        EXPECT_EQ(Cash(), balance);
        EXPECT_EQ(BalanceText(), engine::FormatGrouped(balance)) << "the screen shows the balance";
        EXPECT_EQ(button->LevelNo(), i + 1);
        EXPECT_EQ(prefs.GetInt(std::string("UpgradeTruck->LevelTruck2") + stat.row, -1), i + 1);
        EXPECT_EQ(TruckLevel(stat, "Truck2"), i + 1) << "the truck's own level rises too";
        EXPECT_EQ(TruckLevel(stat, "Truck1"), 0);
    }
    EXPECT_EQ(Cash(), 0);
    EXPECT_EQ(FilledMarks(stat), 5);
    EXPECT_TRUE(button->max);
    EXPECT_TRUE(Part(stat, "MaxThings")->ActiveSelf());
    EXPECT_FALSE(Part(stat, "CashThings")->ActiveSelf());
    EXPECT_FALSE(Part(stat, "AdThings")->ActiveSelf());
    EXPECT_TRUE(Part(stat, "LockLayer")->ActiveSelf());

    // At the maximum a tap lands on the lock and buys nothing, even with cash in hand.
    SetCash(10000);
    ASSERT_TRUE(player.Tap(upgradetest::ButtonPath(stat)));
    engine.RunSeconds(0.5f);
    EXPECT_EQ(Cash(), 10000);
    EXPECT_EQ(button->LevelNo(), 5);
    EXPECT_EQ(RewardedShows(), 0);
}

INSTANTIATE_TEST_SUITE_P(Stats, BuyEachStat,
                         ::testing::Values(upgradetest::kSpeed, upgradetest::kSteering,
                                           upgradetest::kDurability),
                         [](const auto& info) { return std::string(info.param.row); });

TEST_F(UpgradeScreenTest, TheCoolDownRingLocksTheButtonForTwoSeconds) {
    prefs.SetInt("UpgradeMaxLevels", 5);
    SetCash(1000);
    Open();
    game::ButtonInfoUpgrade* speed = Button(upgradetest::kSpeed);
    ASSERT_TRUE(player.Tap(upgradetest::ButtonPath(upgradetest::kSpeed)));
    engine.Step();
    EXPECT_EQ(Cash(), 900);
    engine::GameObject* ring = Part(upgradetest::kSpeed, "TimerRing");
    EXPECT_TRUE(ring->ActiveSelf());
    EXPECT_TRUE(speed->processHalt);
    EXPECT_TRUE(speed->IsLocked());

    engine.RunSeconds(1);
    const float fill = ring->GetComponent<engine::Image>()->FillAmount();
    EXPECT_GT(fill, 0.0f);
    EXPECT_LT(fill, 1.0f);
    // A second tap during the cool-down buys nothing.
    ASSERT_TRUE(player.Tap(upgradetest::ButtonPath(upgradetest::kSpeed)));
    engine.Step();
    EXPECT_EQ(Cash(), 900);
    EXPECT_EQ(speed->LevelNo(), 1);

    engine.RunSeconds(1.1f);
    EXPECT_FALSE(ring->ActiveSelf());
    EXPECT_FALSE(speed->processHalt);
    EXPECT_FALSE(speed->IsLocked());
    Buy(upgradetest::kSpeed);
    EXPECT_EQ(Cash(), 750);
}

TEST_F(UpgradeScreenTest, ShortOfCashTheButtonOffersAnAdvertAndTakesNothing) {
    prefs.SetInt("UpgradeMaxLevels", 5);
    SetCash(99);
    Open();
    EXPECT_FALSE(Part(upgradetest::kSpeed, "CashThings")->ActiveSelf());
    EXPECT_TRUE(Part(upgradetest::kSpeed, "AdThings")->ActiveSelf());

    // One short of the price, cash on hand stays; the level comes from the advert instead.
    engine::sdk::TestAdverts& adverts = *sdk.adverts;
    adverts.showOutcome = engine::sdk::TestAdverts::ShowOutcome::StaysOpen;
    ASSERT_TRUE(player.Tap(upgradetest::ButtonPath(upgradetest::kSpeed)));
    engine.RunSeconds(0.2f);
    EXPECT_EQ(RewardedShows(), 1);
    EXPECT_EQ(Cash(), 99);
    EXPECT_EQ(Button(upgradetest::kSpeed)->LevelNo(), 0);
    adverts.Close(false);
    engine.RunSeconds(0.1f);

    // Cash arriving turns the badge back into the price.
    SetCash(100);
    manager->Init();
    EXPECT_TRUE(Part(upgradetest::kSpeed, "CashThings")->ActiveSelf());
    EXPECT_FALSE(Part(upgradetest::kSpeed, "AdThings")->ActiveSelf());
}

// The open screen and the cool-down ring running down allocate nothing per frame.
TEST_F(UpgradeScreenTest, OpenScreenAndCoolDownFramesAllocateNothing) {
    prefs.SetInt("UpgradeMaxLevels", 5);
    SetCash(1000);
    Open();
    engine.RunSeconds(0.5f);
    {
        cqtest::CountAllocations allocations;
        for (int i = 0; i < 60; ++i)
            engine.Step();
        EXPECT_EQ(allocations.Count(), 0) << "the open screen";
    }
    ASSERT_TRUE(player.Tap(upgradetest::ButtonPath(upgradetest::kSpeed)));
    engine.RunSeconds(0.2f);
    engine::Image* ring = Part(upgradetest::kSpeed, "TimerRing")->GetComponent<engine::Image>();
    const float before = ring->FillAmount();
    {
        cqtest::CountAllocations allocations;
        for (int i = 0; i < 60; ++i)
            engine.Step();
        EXPECT_EQ(allocations.Count(), 0) << "the cool-down";
    }
    EXPECT_LT(ring->FillAmount(), before) << "the ring ran down meanwhile";
}

}  // namespace
