// The next-truck progress in the whole game: the executable played from its splash through
// the menu by the autoplay player, on a store file of its own. Two missions fill the bar two
// thirds; the game is started again on the same store and the third mission unlocks truck 2,
// whose pop-up the player claims before the menu comes back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/prefs/player_prefs.h"
#include "support/run_process.h"
#include "support/temp_assets.h"

namespace {

class NextTruckInTheGame : public ::testing::Test {
  public:
    const std::string work = cqtest::MakeTempDir("cq-nexttruck");
    const std::string store = work + "/prefs.db";
    ~NextTruckInTheGame() override { std::filesystem::remove_all(work); }

    cqtest::ProcessResult Play(int missions) const {
        return cqtest::RunCranequay({"--headless", "--autoplay", "--missions",
                                     std::to_string(missions), "--prefs", store, "--events",
                                     work + "/events.jsonl"});
    }
};

TEST_F(NextTruckInTheGame, TheThirdMissionUnlocksTruck2AcrossARestart) {
    const cqtest::ProcessResult first = Play(2);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_EQ(first.output.find("a new truck was unlocked"), std::string::npos) << first.output;
    {
        engine::PlayerPrefs prefs(store);
        EXPECT_FLOAT_EQ(prefs.GetFloat("lastVal", -1), 2);
        EXPECT_FALSE(prefs.HasKey("currentUnlocked"));
        EXPECT_EQ(prefs.GetInt("UnlockedTrucks", 0), 0);
    }

    const cqtest::ProcessResult second = Play(1);
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_NE(second.output.find("mission_03 completed"), std::string::npos) << second.output;
    EXPECT_NE(second.output.find("a new truck was unlocked; its pop-up claimed"), std::string::npos)
        << second.output;
    engine::PlayerPrefs prefs(store);
    EXPECT_FLOAT_EQ(prefs.GetFloat("lastVal", -1), 0);
    EXPECT_EQ(prefs.GetInt("currentUnlocked", -1), 1);
    EXPECT_EQ(prefs.GetInt("UnlockedTrucks", -1), 1) << "truck 2 is in the garage";
}

}  // namespace
