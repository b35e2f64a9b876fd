// The analytics facade: its log lines, what it sends where, and the milestone rule that
// reports a level to attribution at most once per installation.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "kit/analytics/af_helper.h"
#include "kit/analytics/analytics_manager.h"
#include "kit_fixture.h"
#include "support/temp_assets.h"

namespace {

using Game::Scripts::Analytics::AFHelper;
using Game::Scripts::Analytics::AnalyticsManager;
using Strings = std::vector<std::string>;

// Holds the kit's tag and the analytics tag together, so the expected lines below append just
// their own ending.
constexpr const char* kTag = "<color=#FFD900>Kite</color>: <color=#FF6900>Analytics</color>";

class AnalyticsManagerTest : public kittest::KitTest {
  protected:
    void SetUp() override {
        // Attribution events go out through this helper, so without it the milestones would have
        // nowhere to go.
        Make("Kite")->AddComponent<AFHelper>();
        sdk.Clear();  // the helper's start-up calls
    }
    Strings AttributionEvents() const { return sdk.Events("attribution"); }
};

// The sent name and the logged text are built differently for the same level: level_2_started goes
// to the SDK while the log says LevelStarted2.
TEST_F(AnalyticsManagerTest, LevelEventsLogAndSendDesignEvents) {
    engine::LogCapture log;
    AnalyticsManager::TrackLevelStart(2);
    AnalyticsManager::TrackLevelComplete(2);
    AnalyticsManager::TrackLevelFail(4);
    EXPECT_EQ(sdk.Events("game_analytics"),
              (Strings{"level_2_started", "level_2_complete", "level_4_fail"}));
    EXPECT_TRUE(log.Contains(std::string(kTag) + "->Start->LevelStarted2"));
    EXPECT_TRUE(log.Contains(std::string(kTag) + "->Complete->LevelCompleted2"));
    EXPECT_TRUE(log.Contains(std::string(kTag) + "->Fail->LevelFailed4"));
    EXPECT_EQ(sdk.Calls("game_analytics"), (Strings{"Initialize"})) << "started once, lazily";
}

TEST_F(AnalyticsManagerTest, DesignAndCustomEventsOnlyLog) {
    engine::LogCapture log;
    AnalyticsManager::TrackDesignEvent("OnSDKInitialized");
    // Has to hold before the line is read by index. It also shows that one event writes exactly
    // one line.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].text, std::string(kTag) + "->Design: OnSDKInitialized");
    // Values are printed in their shortest form, so 1.5f gives 1.5 and 2.0f gives 2 with no
    // decimals.
    AnalyticsManager::TrackDesignEvent("Speed", 1.5f);
    AnalyticsManager::TrackCustomEvent("Shop", "price", 2.0f);
    EXPECT_EQ(log.lines[1].text, std::string(kTag) + "->Design: Speed=1.5");
    EXPECT_EQ(log.lines[2].text, std::string(kTag) + "->Custom: Shop(price=2)");
    EXPECT_TRUE(sdk.journal->records.empty()) << "nothing is sent";
}

// A completed level goes to attribution if it is on the milestone list and higher than the last
// one stored, and it is then stored itself. In {10, 7}, 10 is sent and stored, and 7 is dropped as
// lower. In {31, 30}, 31 is not on the list and stores nothing, so 30 still goes out.
TEST_F(AnalyticsManagerTest, MilestonesReachAttributionOncePerInstallation) {
    struct Case {
        const char* what;
        std::vector<int> completed;
        Strings attribution;
        // Zero means that no level may have been stored. The check turns it into -1, the default
        // used when the key is missing.
        int lastTracked;
    };
    const Case cases[] = {
        {"a milestone", {1}, {"level_1_complete"}, 1},
        {"not a milestone", {4}, {}, 0},
        {"lower after higher", {5, 3}, {"level_5_complete"}, 5},
        {"10 before 7 suppresses 7", {10, 7}, {"level_10_complete"}, 10},
        {"repeat", {3, 3}, {"level_3_complete"}, 3},
        {"in order", {1, 2, 3, 5}, {"level_1_complete", "level_3_complete", "level_5_complete"}, 5},
        {"beyond the list", {31, 30}, {"level_30_complete"}, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Wiping the stored values makes each row a new installation; the last tracked level would
        // otherwise carry over.
        prefs.DeleteAll();
        sdk.Clear();
        for (int level : c.completed)
            AnalyticsManager::TrackLevelComplete(level);
        EXPECT_EQ(AttributionEvents(), c.attribution);
        EXPECT_EQ(prefs.GetInt("last_tracked_level", -1), c.lastTracked == 0 ? -1 : c.lastTracked);
        // Game analytics has no milestone rule and hears of each completion, repeats included.
        EXPECT_EQ(sdk.Events("game_analytics").size(), c.completed.size());
    }
}

// The level is not marked as tracked when it could not be sent, so a later completion can still
// report it. Game analytics is not held up by this.
TEST_F(AnalyticsManagerTest, WithoutAnAttributionHelperTheMilestoneWaits) {
    engine.Destroy(AFHelper::Instance()->gameObject);
    engine.Step();
    engine::LogCapture log;
    AnalyticsManager::TrackLevelComplete(1);
    EXPECT_TRUE(log.ContainsError("no AFHelper"));
    EXPECT_FALSE(prefs.HasKey("last_tracked_level"));
    EXPECT_EQ(sdk.Events("game_analytics"), (Strings{"level_1_complete"}));
}

// Builds its own engine instead of using the fixture, because it needs two runs in a row on one
// preferences file.
TEST(AnalyticsManagerRestart, MilestoneIsNotSentAgainAfterARestart) {
    std::string dir = cqtest::MakeTempDir("kit_milestone");
    for (int run = 0; run < 2; ++run) {
        // Declared before the engine that points to it, so it is destroyed after the engine. Both
        // go at the end of each pass, and the second pass has to read the level back from the
        // file.
        engine::PlayerPrefs prefs(dir + "/prefs.db");
        engine::Engine engine;
        engine.prefs = &prefs;
        engine::sdk::TestSdk sdk;
        sdk.Install(engine);
        Kite::ServicesBinding binding(engine);
        engine.CreateGameObject("Kite", engine.scenes.CreateScene("s"))->AddComponent<AFHelper>();

        AnalyticsManager::TrackLevelComplete(1);
        EXPECT_EQ(sdk.Events("game_analytics"), (Strings{"level_1_complete"})) << "run " << run;
        // The second run still sends the game analytics event, but the stored level 1 stops the
        // attribution one.
        EXPECT_EQ(sdk.Events("attribution"), run == 0 ? Strings{"level_1_complete"} : Strings{})
            << "run " << run;
    }
    std::filesystem::remove_all(dir);
}

// Unlike a singleton that removes its duplicates, a later component stays alive and simply does
// not become the instance.
TEST_F(AnalyticsManagerTest, FirstComponentToWakeIsTheInstanceAndLaterOnesStay) {
    AnalyticsManager* first = Make("A")->AddComponent<AnalyticsManager>();
    engine::GameObject* secondObject = Make("B");
    secondObject->AddComponent<AnalyticsManager>();
    // A destruction takes effect by the end of a frame, so the second object is checked after one.
    engine.Step();
    EXPECT_EQ(AnalyticsManager::Instance().Get(), first);
    EXPECT_TRUE(engine::Ref<engine::GameObject>(secondObject)) << "not destroyed";
}

}  // namespace
