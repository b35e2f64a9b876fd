// The progress store over a real (in-memory) preference store: fresh values, completing
// classic missions, cash, and the mission being played.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/data/game_data_manager.h"
#include "game/modes/ui_mode_selection.h"
#include "tests/game/game_fixture.h"

namespace {

using game::GameDataManager;

// Adds nothing of its own; the in-memory preferences, the mission count and StartWith come from
// GameTest.
class ProgressStore : public gametest::GameTest {};

TEST_F(ProgressStore, FreshInstallReadsZeroesAndNothingPlayed) {
    StartWith();
    EXPECT_EQ(GameDataManager::GameData()->GameCash(), 0);
    EXPECT_EQ(GameDataManager::CurrentClassicMissionNo(), 0);
    EXPECT_EQ(GameDataManager::CurrentBonusMissionNo(), 0);
    EXPECT_EQ(GameDataManager::CurrentPvPMissionNo(), 0);
    EXPECT_EQ(prefs.GetInt("firstTimeOpen"), 0);
    EXPECT_EQ(GameDataManager::TotalClassicMissions(), kMissions);
    for (int i = 0; i < kMissions; ++i) {
        // A copy, because GetMissionStars also writes the value it reads into the record it is
        // called on; the loaded data stays as it was.
        game::Mission mission = GameDataManager::AllClassicMissions()[i];
        EXPECT_EQ(mission.GetMissionStars(i), 0);
        EXPECT_FALSE(mission.GetMissionUnlock(i));
        EXPECT_FALSE(mission.GetMissionPlayedOnce(i));
    }
    EXPECT_EQ(GameDataManager::CurrentClassicMission(), nullptr);
    EXPECT_EQ(GameDataManager::ActiveSceneName(), "");
    EXPECT_TRUE(prefs.Entries().empty()) << "reading must not write anything";
}

// The stored flags are plain integers, and only the value 1 means true: 2 and -1 both read as
// false. The setters then write exactly 1 over them.
TEST_F(ProgressStore, MissionFlagsAreTrueOnlyWhenExactlyOne) {
    StartWith();
    game::Mission& mission = GameDataManager::GameData()->allClassicMissions[2];
    prefs.SetInt("MissionUnlock2", 2);
    prefs.SetInt("MissionPlayedOnce2", -1);
    EXPECT_FALSE(mission.GetMissionUnlock(2));
    EXPECT_FALSE(mission.GetMissionPlayedOnce(2));
    mission.SetMissionUnlock(2);
    mission.SetMissionPlayedOnce(2);
    EXPECT_EQ(prefs.GetInt("MissionUnlock2"), 1);
    EXPECT_EQ(prefs.GetInt("MissionPlayedOnce2"), 1);
    EXPECT_TRUE(mission.GetMissionUnlock(2));
    // Stars read from the store land in the record's cache.
    prefs.SetInt("MissionStars2", 3);
    EXPECT_EQ(mission.GetMissionStars(2), 3);
    EXPECT_EQ(mission.stars, 3);
}

// One completed mission, with the store before it and after it. The first member is also the
// test's name.
struct CompletionCase {
    const char* what;
    int currentBefore;  // "CurrentClassicMissionNo" before
    int played;         // the mission started and completed
    int oldStars;       // its "MissionStars" before
    int stars;          // the result
    int currentAfter;
    // What UIModeSelection::NewClassicMissionAnimation must hold once the result is recorded.
    bool newMissionFlag;
    friend void PrintTo(const CompletionCase& c, std::ostream* out) { *out << c.what; }
};

class CompleteClassicMission : public gametest::GameTest,
                               public ::testing::WithParamInterface<CompletionCase> {};

// Fills the store, starts the mission, completes it, then reads each key back. Starting comes
// first because completing applies to the mission being played.
TEST_P(CompleteClassicMission, RecordsTheResult) {
    const CompletionCase& c = GetParam();
    StartWith();
    prefs.SetInt("CurrentClassicMissionNo", c.currentBefore);
    // Starting from 5 shows that the counter goes up by one; a step that merely stored 1 would
    // pass on a fresh store.
    prefs.SetInt("firstTimeOpen", 5);
    // With no old stars the key is left out altogether, as it would be before a first play.
    if (c.oldStars > 0)
        prefs.SetInt("MissionStars" + std::to_string(c.played), c.oldStars);

    GameDataManager::StartClassicMission(c.played);
    // An ASSERT, since the record is read through this pointer further down.
    ASSERT_NE(GameDataManager::CurrentClassicMission(), nullptr);
    EXPECT_EQ(GameDataManager::ActiveSceneName(), "level_" + std::to_string(c.played));
    GameDataManager::CompleteClassicMission(c.stars);

    std::string n = std::to_string(c.played);
    EXPECT_EQ(prefs.GetInt("firstTimeOpen"), 6);
    EXPECT_EQ(prefs.GetInt("MissionStars" + n), c.stars);  // also when lower than before
    EXPECT_EQ(GameDataManager::CurrentClassicMission()->stars, c.stars);
    EXPECT_EQ(prefs.GetInt("MissionUnlock" + n), 1);
    EXPECT_EQ(prefs.GetInt("MissionPlayedOnce" + n), 1);
    // The number moves on only when the mission played is the current one and is not the last: 0
    // becomes 1 in FirstPlay, while playing 0 with 3 current leaves 3, and LastMission stays at 3.
    EXPECT_EQ(prefs.GetInt("CurrentClassicMissionNo"), c.currentAfter);
    // The flag follows whether the current mission was played, not whether the number moved:
    // LastMission expects true although the number stays at 3.
    EXPECT_EQ(game::UIModeSelection::NewClassicMissionAnimation, c.newMissionFlag);
    // The next mission's unlock is the mission list's to write, not this step's.
    EXPECT_FALSE(prefs.HasKey("MissionUnlock" + std::to_string(c.played + 1)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CompleteClassicMission,
    ::testing::Values(
        // first play of the first mission moves on to mission 1
        CompletionCase{"FirstPlay", 0, 0, 0, 3, 1, true},
        // replaying mission 0 after reaching 3: a lower result overwrites, nothing moves on
        CompletionCase{"ReplayOfAnEarlierMission", 3, 0, 3, 1, 3, false},
        // the last mission stays the current one: never past TotalClassicMissions - 1
        CompletionCase{"LastMission", 3, 3, 0, 2, 3, true}),
    [](const auto& info) { return std::string(info.param.what); });

// Without a started mission there is no record to write to, so the call logs an error and leaves
// the store empty, with the firstTimeOpen counter untouched as well.
TEST_F(ProgressStore, CompletingWithoutAStartedMissionRecordsNothing) {
    StartWith();
    engine::LogCapture log;
    GameDataManager::CompleteClassicMission(3);
    EXPECT_TRUE(log.ContainsError("no classic mission is being played"));
    EXPECT_TRUE(prefs.Entries().empty());
}

// Mission 1 is started first so that a refused request has something to disturb: the scene and the
// record must still be those of mission 1. The numbers tried include both edges, -1 and the first
// index past the end.
TEST_F(ProgressStore, StartClassicMissionOutsideTheListIsRefused) {
    StartWith();
    GameDataManager::StartClassicMission(1);
    for (int bad : {-1, kMissions, 1000}) {
        SCOPED_TRACE(bad);
        engine::LogCapture log;
        GameDataManager::StartClassicMission(bad);
        EXPECT_TRUE(log.ContainsError("there is no classic mission " + std::to_string(bad)));
        EXPECT_EQ(GameDataManager::ActiveSceneName(), "level_1");
        EXPECT_EQ(GameDataManager::CurrentClassicMission(),
                  &GameDataManager::GameData()->allClassicMissions[1]);
    }
}

// 300 less 500 gives -200, which is stored as it is. The display is called once for each change,
// with the new balance and not the difference.
TEST_F(ProgressStore, UpdateCashAppliesNoFloorAndShowsTheBalance) {
    StartWith();
    std::vector<int> shown;
    GameDataManager::SetCashDisplay([&](int cash) { shown.push_back(cash); });
    GameDataManager::SetCashDirectly(300);
    GameDataManager::UpdateCash(-500);
    EXPECT_EQ(prefs.GetInt("GameCash"), -200);
    EXPECT_EQ(GameDataManager::GameData()->GameCash(), -200);
    EXPECT_EQ(shown, (std::vector<int>{300, -200}));
}

// No display has been set here, so both changes must go through without one: 0 + 250 + 250 = 500.
TEST_F(ProgressStore, CashChangesWithoutAMenuOnlyStore) {
    StartWith();
    GameDataManager::UpdateCash(250);
    GameDataManager::UpdateCash(250);
    EXPECT_EQ(prefs.GetInt("GameCash"), 500);
}

// The action is found by name through the type information, unlike the manager's own UpdateCash,
// which is given an amount. It takes no arguments and stores the record's _gameCash as the
// balance.
TEST_F(ProgressStore, DesignerCashActionWritesTheBalance) {
    nlohmann::json data = gametest::GoodGameData(1);
    data["_gameCash"] = 7777;
    WriteGameData(data);
    ASSERT_TRUE(game::StartGame(*run, nullptr));
    const engine::MethodInfo* action = engine::TypeOf<game::GameData>().FindMethod("UpdateCash");
    ASSERT_NE(action, nullptr);
    action->call(GameDataManager::GameData(), {});
    EXPECT_EQ(prefs.GetInt("GameCash"), 7777);
}

// Bonus and PvP progress have separate keys, and the different numbers would reveal a mix-up of
// the two.
TEST_F(ProgressStore, ModeProgressIsStoredUnderItsKeys) {
    StartWith();
    GameDataManager::SetCurrentBonusMissionNo(2);
    GameDataManager::SetCurrentPvPMissionNo(4);
    EXPECT_EQ(prefs.GetInt("CurrentBonusMissionNo"), 2);
    EXPECT_EQ(prefs.GetInt("CurrentPvPMissionNo"), 4);
    EXPECT_EQ(GameDataManager::CurrentBonusMissionNo(), 2);
}

TEST_F(ProgressStore, ANewRunForgetsTheMissionBeingPlayed) {
    StartWith();
    GameDataManager::StartClassicMission(2);
    // Declared outside the inner block so that it outlives the engine, which holds only a pointer
    // to it.
    engine::PlayerPrefs otherPrefs{engine::PlayerPrefs::kInMemory};
    engine::EngineSettings settings;
    settings.assetsDir = assets.Dir();
    {
        // Starting a second run while the first still exists must bind the manager to the new one,
        // with no trace of mission 2.
        engine::Engine other(settings);
        other.prefs = &otherPrefs;
        ASSERT_TRUE(game::StartGame(other, nullptr));
        EXPECT_EQ(GameDataManager::CurrentClassicMission(), nullptr);
        EXPECT_EQ(GameDataManager::ActiveSceneName(), "");
    }
    // The other run has ended: nothing is bound, and reads say so instead of crashing.
    engine::LogCapture log;
    // Once no run is bound, a read falls back to 0 and logs an error.
    EXPECT_EQ(GameDataManager::CurrentClassicMissionNo(), 0);
    EXPECT_TRUE(log.ContainsError("no game run is bound"));
}

}  // namespace
