// What the upgrade screen keeps in the progress store: a purchase is one step with the cash
// it takes (a kill in the middle keeps neither, a finished one keeps both, each checked by
// reopening the store file), and stored values from elsewhere (out of range, of the wrong
// type) are clamped or refused with a warning, never used as they stand.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <variant>

#include "upgrade_screen_fixture.h"

namespace {

using upgradetest::UpgradeScreenTest;

// The fixture outside a test body, for a garage run by hand (in a child process).
class Garage : public UpgradeScreenTest {
  public:
    using UpgradeScreenTest::UpgradeScreenTest;
    void TestBody() override {}
};

class StoreFile : public ::testing::Test {
  public:
    StoreFile() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "cq-upgrades-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            folder = pattern;
        path = folder + "/prefs.db";
    }
    ~StoreFile() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // Seeds the store: 500 cash, normal play, nothing bought.
    void Seed() {
        engine::PlayerPrefs seed(path);
        seed.SetInt("GameCash", 500);
        seed.SetInt("CurrentClassicMissionNo", 2);
    }

    std::string folder;
    std::string path;
};

TEST_F(StoreFile, AKillDuringAPurchaseKeepsNeitherTheCashTakenNorTheLevel) {
    Seed();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Garage garage(path);
        garage.SetUp();
        garage.Open();
        // The kill lands after the cash, the price and the level are written and before the
        // truck's own level is: mid-purchase.
        garage.Button(upgradetest::kSpeed)->action.AddListener([] { raise(SIGKILL); });
        garage.player.Tap(upgradetest::ButtonPath(upgradetest::kSpeed));
        _exit(5);  // the tap never reached the purchase
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the garage stopped by itself with code "
        << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);

    engine::PlayerPrefs reopened(path);
    EXPECT_EQ(reopened.GetInt("GameCash", -1), 500);
    EXPECT_FALSE(reopened.HasKey("UpgradeTruck->LevelTruck1Speed"));
    EXPECT_FALSE(reopened.HasKey("UpgradeTruck->SaveCashTruck1Speed"));
    EXPECT_FALSE(reopened.HasKey("UpgradeTruck->Speed->LevelTruck1"));
}

TEST_F(StoreFile, AFinishedPurchaseIsInTheStoreWhole) {
    Seed();
    {
        Garage garage(path);
        garage.SetUp();
        garage.Open();
        garage.Buy(upgradetest::kSpeed);
    }
    engine::PlayerPrefs reopened(path);
    EXPECT_EQ(reopened.GetInt("GameCash", -1), 400);
    EXPECT_EQ(reopened.GetInt("UpgradeTruck->LevelTruck1Speed", -1), 1);
    EXPECT_FLOAT_EQ(reopened.GetFloat("UpgradeTruck->SaveCashTruck1Speed", -1), 150);
    EXPECT_EQ(reopened.GetInt("UpgradeTruck->Speed->LevelTruck1", -1), 1);
}

struct Stored {
    const char* name;
    const char* key;
    std::variant<int, float, std::string> value;
    int level;      // the speed button reads this many levels bought
    float price;    // and this price
    int maxLevels;  // and this maximum
};

class StoredValues : public UpgradeScreenTest, public ::testing::WithParamInterface<Stored> {};

TEST_P(StoredValues, AreClampedOrRefusedWithAWarning) {
    const Stored s = GetParam();
    // Three levels bought of five: a refused price is worked out again from them (337.5).
    prefs.SetInt("UpgradeMaxLevels", 5);
    prefs.SetInt("UpgradeTruck->LevelTruck1Speed", 3);
    prefs.SetFloat("UpgradeTruck->SaveCashTruck1Speed", 337.5f);
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, int>)
                prefs.SetInt(s.key, v);
            else if constexpr (std::is_same_v<V, float>)
                prefs.SetFloat(s.key, v);
            else
                prefs.SetString(s.key, v);
        },
        s.value);
    engine::LogCapture log;
    SetCash(100000);
    Open();
    game::ButtonInfoUpgrade* speed = Button(upgradetest::kSpeed);
    EXPECT_EQ(speed->LevelNo(), s.level);
    EXPECT_FLOAT_EQ(speed->CashValueRequired(), s.price);
    EXPECT_EQ(speed->MaxLevels(), s.maxLevels);
    bool warned = false;
    for (const std::string& line : upgradetest::Lines(log, engine::LogLevel::Warning))
        warned = warned || line.find(s.key) != std::string::npos;
    EXPECT_TRUE(warned) << "a warning names " << s.key;
    EXPECT_TRUE(upgradetest::Lines(log, engine::LogLevel::Error).empty());

    // The screen still works: a level at the (checked) price, or the maximum's lock.
    const int cash = Cash();
    ASSERT_TRUE(player.Tap(upgradetest::ButtonPath(upgradetest::kSpeed)));
    engine.Step();
    if (s.level < s.maxLevels) {
        EXPECT_EQ(Cash(), cash - static_cast<int>(s.price));
        EXPECT_EQ(speed->LevelNo(), s.level + 1);
    } else {
        EXPECT_EQ(Cash(), cash);
        EXPECT_TRUE(speed->max);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Store, StoredValues,
    ::testing::Values(
        Stored{"NegativeLevel", "UpgradeTruck->LevelTruck1Speed", -4, 0, 337.5f, 5},
        Stored{"LevelAboveTheMaximum", "UpgradeTruck->LevelTruck1Speed", 12, 5, 337.5f, 5},
        Stored{"LevelAsText", "UpgradeTruck->LevelTruck1Speed", std::string("three"), 0, 337.5f, 5},
        Stored{"LevelAsDecimal", "UpgradeTruck->LevelTruck1Speed", 2.5f, 0, 337.5f, 5},
        Stored{"NegativePrice", "UpgradeTruck->SaveCashTruck1Speed", -50.0f, 3, 337.5f, 5},
        Stored{"HugePrice", "UpgradeTruck->SaveCashTruck1Speed", 3.0e12f, 3, 337.5f, 5},
        Stored{"PriceBelowTheFirst", "UpgradeTruck->SaveCashTruck1Speed", 5.0f, 3, 337.5f, 5},
        Stored{"PriceAsText", "UpgradeTruck->SaveCashTruck1Speed", std::string("cheap"), 3, 337.5f,
               5},
        Stored{"ZeroMaximum", "UpgradeTruck->MaxLevelsTruck1Speed", 0, 1, 337.5f, 1},
        Stored{"HugeMaximum", "UpgradeTruck->MaxLevelsTruck1Speed", 100000, 3, 337.5f, 99},
        Stored{"EveryMaximumAsText", "UpgradeMaxLevels", std::string("five"), 1, 337.5f, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpgradeScreenTest, AStoredTruckNumberPastTheListShowsTheLastTruck) {
    prefs.SetInt("TruckUpgrade+Truckno", 40);
    engine::LogCapture log;
    Open();
    EXPECT_TRUE(trucks[1]->ActiveSelf());
    EXPECT_FALSE(trucks[0]->ActiveSelf());
    EXPECT_EQ(Label("CurrentLevel"), "LV.2");
    EXPECT_FALSE(upgradetest::Lines(log, engine::LogLevel::Warning).empty());
}

TEST_F(UpgradeScreenTest, ANegativeBalanceBuysNothingAndStaysAsItIs) {
    prefs.SetInt("GameCash", -500);
    Open();
    EXPECT_TRUE(Part(upgradetest::kSpeed, "AdThings")->ActiveSelf());
    sdk.adverts->showOutcome = engine::sdk::TestAdverts::ShowOutcome::ClosedEarly;
    ASSERT_TRUE(player.Tap(upgradetest::ButtonPath(upgradetest::kSpeed)));
    engine.RunSeconds(1);
    EXPECT_EQ(Cash(), -500);
    EXPECT_EQ(Button(upgradetest::kSpeed)->LevelNo(), 0);
}

}  // namespace
