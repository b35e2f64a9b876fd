// The activity tracker and the push controller through the engine's application notices.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/data/resources.h"
#include "kit/analytics/activity_tracker.h"
#include "kit/analytics/push_controller.h"
#include "kit/data/push_settings.h"
#include "kit_fixture.h"
#include "support/temp_assets.h"

namespace {

using Game::Scripts::Analytics::ActivityTracker;
using Game::Scripts::Analytics::PushController;
using Strings = std::vector<std::string>;

// Drives components through engine frames and application notices, then compares the ordered event
// names that the scripted SDK recorded under game_analytics. That record keeps growing through a
// test, so a later check has to list the events of the earlier steps too. The first-launch flag
// lives in the prefs store, which a test presets, lets the tracker write, or loads from a database
// on disk. The push tests share the fixture but look at the push and crash reporter backends
// instead.
class ActivityTrackerTest : public kittest::KitTest {
  protected:
    Strings Sent() const { return sdk.Events("game_analytics"); }
};

TEST_F(ActivityTrackerTest, FirstLaunchIsReportedOnTheFirstFrameOnce) {
    Make("Kite")->AddComponent<ActivityTracker>();
    EXPECT_TRUE(Sent().empty()) << "not before the first frame";
    // Three frames rather than one, so a report repeated on each frame would show as extra
    // entries.
    engine.Step(3);
    EXPECT_EQ(Sent(), (Strings{"Game:FirstGameEnter"}));
    EXPECT_EQ(prefs.GetInt("analytics_first_launch"), 1);

    Make("Again")->AddComponent<ActivityTracker>();  // as after a restart: the flag is set
    engine.Step();
    EXPECT_EQ(Sent(), (Strings{"Game:FirstGameEnter"}));
}

// One unreadable entry must not cost the rest of the store, the first-launch flag with it.
TEST_F(ActivityTrackerTest, AStoreWithABadEntryIsNotAFirstLaunch) {
    const std::string folder = cqtest::MakeTempDir("cq-kit-prefs");
    const std::string path = folder + "/prefs.db";
    {
        // The scope destroys this store before sqlite3 opens the same database directly.
        engine::PlayerPrefs earlier(path);
        earlier.SetInt("analytics_first_launch", 1);
        earlier.SetInt("TotalCash", 900);
        earlier.SetString("LastLevel", "level_3");
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // 8589934592 is 2 to the 33rd, beyond a 32-bit int, so the row stays in the table but no
    // longer fits the int it was saved as.
    EXPECT_EQ(sqlite3_exec(db, "UPDATE prefs SET value = 8589934592 WHERE key = 'TotalCash'",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    {
        engine::LogCapture log;
        std::string error;
        // Opening succeeds in spite of the bad row: its key is logged and dropped, while the other
        // two entries survive. The log capture must already exist here, since the message comes
        // from Open.
        ASSERT_TRUE(prefs.Open(path, &error)) << error;
        EXPECT_TRUE(log.Contains("'TotalCash'"));
        Make("Kite")->AddComponent<ActivityTracker>();
        engine.Step(3);
        // The message after << is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(Sent().empty()) << Sent().front();
        EXPECT_EQ(prefs.GetString("LastLevel"), "level_3");
        EXPECT_FALSE(prefs.HasKey("TotalCash"));
    }
    std::string error;
    // Moves the fixture's store off the database before its folder is deleted, because some
    // platforms refuse to remove an open file.
    ASSERT_TRUE(prefs.Open(engine::PlayerPrefs::kInMemory, &error)) << error;
    std::filesystem::remove_all(folder);
}

TEST_F(ActivityTrackerTest, BackgroundingAndReturningInTheOrderTheEngineReports) {
    // With the flag preset, Game:FirstGameEnter stays out of the exact list below.
    prefs.SetInt("analytics_first_launch", 1);
    Make("Kite")->AddComponent<ActivityTracker>();
    engine.Step();
    engine.SendApplicationFocus(false);
    engine.SendApplicationPause(true);
    engine.SendApplicationPause(false);
    engine.SendApplicationFocus(true);
    engine.SendApplicationQuit();
    EXPECT_EQ(Sent(), (Strings{"Game:GameLostFocus", "Game:GamePaused", "Game:GameResumed",
                               "Game:GameFocused", "Game:PlayerHasLeftTheGame"}));
    EXPECT_EQ(sdk.Calls("game_analytics"), (Strings{"Initialize"}));
}

TEST_F(ActivityTrackerTest, PushStartsWithTheBuildIdAndQuitSwitchesCaptureOff) {
    // Captures from before the controller exists, so the search for the app id at the end covers
    // its start as well as the quit.
    engine::LogCapture log;
    PushController* push = Make("Push")->AddComponent<PushController>();
    EXPECT_FALSE(sdk.push->IsInitialized()) << "started on the first frame";
    engine.Step();
    auto* settings = engine.GetResources().Load<Game::Scripts::Data::PushSettings>("PushSettings");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(sdk.push->AppId(), settings->AppId());
    EXPECT_EQ(push->appID, settings->AppId());

    // Capture must be on beforehand, or the false after the quit would prove nothing.
    EXPECT_TRUE(sdk.crashReporter->ExceptionCapture());
    engine.SendApplicationQuit();
    EXPECT_FALSE(sdk.crashReporter->ExceptionCapture());
    EXPECT_TRUE(log.Contains("[CrashReporter] exception capture switched off"));
    for (const engine::LogLine& line : log.lines)
        EXPECT_EQ(line.text.find(settings->AppId()), std::string::npos) << line.text;
}

TEST_F(ActivityTrackerTest, EveryWakeAddsTheQuitHandlerAgain) {
    auto* services = engine.GetModule<engine::sdk::SdkServices>();
    Make("A")->AddComponent<PushController>();
    Make("B")->AddComponent<PushController>();
    // Handlers are not merged: two controllers register two, and a single quit then runs both,
    // which gives two SetExceptionCapture calls.
    EXPECT_EQ(services->QuitHandlerCount(), 2u);
    engine.SendApplicationQuit();
    EXPECT_EQ(sdk.Calls("crash_reporter"), (Strings{"SetExceptionCapture", "SetExceptionCapture"}));
}

}  // namespace
