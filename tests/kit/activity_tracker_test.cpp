// The activity tracker and the push controller through the engine's application notices.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/data/resources.h"
#include "kit/analytics/activity_tracker.h"
#include "kit/analytics/push_controller.h"
#include "kit/data/push_settings.h"
#include "kit_fixture.h"

namespace {

using Game::Scripts::Analytics::ActivityTracker;
using Game::Scripts::Analytics::PushController;
using Strings = std::vector<std::string>;

class ActivityTrackerTest : public kittest::KitTest {
  protected:
    Strings Sent() const { return sdk.Events("game_analytics"); }
};

TEST_F(ActivityTrackerTest, FirstLaunchIsReportedOnTheFirstFrameOnce) {
    Make("Kite")->AddComponent<ActivityTracker>();
    EXPECT_TRUE(Sent().empty()) << "not before the first frame";
    engine.Step(3);
    EXPECT_EQ(Sent(), (Strings{"Game:FirstGameEnter"}));
    EXPECT_EQ(prefs.GetInt("analytics_first_launch"), 1);

    Make("Again")->AddComponent<ActivityTracker>();  // as after a restart: the flag is set
    engine.Step();
    EXPECT_EQ(Sent(), (Strings{"Game:FirstGameEnter"}));
}

TEST_F(ActivityTrackerTest, BackgroundingAndReturningInTheOrderTheEngineReports) {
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
    engine::LogCapture log;
    PushController* push = Make("Push")->AddComponent<PushController>();
    EXPECT_FALSE(sdk.push->IsInitialized()) << "started on the first frame";
    engine.Step();
    auto* settings = engine.GetResources().Load<Game::Scripts::Data::PushSettings>("PushSettings");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(sdk.push->AppId(), settings->AppId());
    EXPECT_EQ(push->appID, settings->AppId());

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
    EXPECT_EQ(services->QuitHandlerCount(), 2u);
    engine.SendApplicationQuit();
    EXPECT_EQ(sdk.Calls("crash_reporter"), (Strings{"SetExceptionCapture", "SetExceptionCapture"}));
}

}  // namespace
