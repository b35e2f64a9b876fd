// The advert SDK stand-ins: events delivered at the next frame start, one advert per unit,
// shows that take the focus away and give it back, scripted outcomes (tests) and the desktop
// modes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/sdk/desktop_sdk.h"
#include "engine/platform/sdk/test_sdk.h"
#include "support/engine_fixture.h"
#include "support/temp_assets.h"

namespace {

using engine::sdk::AdFormat;
using engine::sdk::DesktopAdvertsMode;
using engine::sdk::TestAdverts;
using Strings = std::vector<std::string>;
namespace aderror = engine::sdk::aderror;

// Keeps the focus changes in the order they arrive, so a test can tell "lost, then regained"
// (false, true) from "lost and still away" (false).
class FocusJournal : public engine::Behaviour {
  public:
    std::vector<bool> changes;
    void OnApplicationFocus(bool focused) override { changes.push_back(focused); }
};

class AdvertsTest : public cqtest::EngineTest {
  protected:
    AdvertsTest() {
        sdk.Install(engine);
        ads.Initialize();
        focus = Make("Focus")->AddComponent<FocusJournal>();
        // Must come last in the set-up: any record left here would show up at the front of the
        // lists that the tests compare exactly.
        sdk.Clear();
    }
    engine::sdk::TestSdk sdk;
    // Members are initialised in declaration order, so sdk has to stay declared above this line,
    // which installs it and then binds to its advert back end.
    TestAdverts& ads = (sdk.Install(engine), *sdk.adverts);
    FocusJournal* focus = nullptr;
};

// Checks both halves of the delivery rule: a call changes the advert's state at once, but its
// event waits for the next frame start, even when the call is made while events are being
// delivered.
TEST_F(AdvertsTest, EventsArriveAtTheNextFrameStartNeverInsideTheCall) {
    int loads = 0;
    ads.rewarded.loaded.AddListener([&](const std::string& unit, const engine::sdk::AdInfo&) {
        ++loads;
        // The unit becomes "r-i". This load happens during the first Step's delivery, so if events
        // were handed out until the queue ran dry, interstitial_loaded would already arrive in
        // that same Step.
        ads.LoadInterstitial(unit + "-i");  // a call from a handler: its events wait a frame
    });
    ads.LoadRewardedAd("r");
    EXPECT_EQ(loads, 0);
    EXPECT_TRUE(ads.IsRewardedAdReady("r")) << "ready at once; only the event waits";
    engine.Step();
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(sdk.Events("adverts"), (Strings{"rewarded_loaded"}));
    // The second frame start delivers the event that the handler caused during the first one.
    engine.Step();
    EXPECT_EQ(sdk.Events("adverts"), (Strings{"rewarded_loaded", "interstitial_loaded"}));
}

TEST_F(AdvertsTest, ALoadWhileOneIsLoadedOrLoadingChangesNothing) {
    // Held keeps the load unfinished until FinishHeldLoads, which gives the test a moment when the
    // advert is still loading.
    ads.rewardedFill = TestAdverts::Fill::Held;
    ads.LoadRewardedAd("r");
    // This repeat meets a load in progress; the one after FinishHeldLoads meets an advert that is
    // already loaded. Neither may add a second rewarded_loaded.
    ads.LoadRewardedAd("r");
    ads.FinishHeldLoads(true);
    ads.LoadRewardedAd("r");
    engine.Step();
    EXPECT_EQ(sdk.Events("adverts"), (Strings{"rewarded_loaded"}));
}

// One scripted outcome with everything it should leave behind: the advert events in delivery
// order, and the focus changes the game sees.
struct ShowCase {
    const char* name;
    TestAdverts::ShowOutcome outcome;
    Strings events;
    std::vector<bool> focus;
};

class AdvertShow : public AdvertsTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(AdvertShow, EndsAsScriptedAndTakesTheFocusWhileOnScreen) {
    ads.showOutcome = GetParam().outcome;
    ads.LoadRewardedAd("r");
    // Delivers rewarded_loaded before the Clear below, so that the list compared later holds only
    // what the show produced.
    engine.Step();
    sdk.Clear();
    ads.ShowRewardedAd("r", "SkipLevel", {});
    // One frame start is enough for the whole show: with Watched, all four events from displayed
    // to hidden come out of this single Step.
    engine.Step();
    EXPECT_EQ(sdk.Events("adverts"), GetParam().events);
    EXPECT_EQ(focus->changes, GetParam().focus);
    EXPECT_FALSE(ads.IsRewardedAdReady("r")) << "a shown advert is used up";
    // Null for FailsToDisplay, which produces no displayed event, so the placement is checked only
    // for the three outcomes that reach the screen.
    const engine::sdk::SdkRecord* displayed = sdk.FindEvent("adverts", "rewarded_displayed");
    if (displayed != nullptr) {
        EXPECT_EQ(displayed->values["placement"], "SkipLevel");
    }
}

// The rows differ in small but important ways. Revenue is paid as soon as the advert is displayed,
// even if it is closed early; the reward comes only with Watched, and before hidden. A show that
// fails to display leaves the focus alone, and one that stays open takes it without giving it
// back.
INSTANTIATE_TEST_SUITE_P(
    Adverts, AdvertShow,
    ::testing::Values(ShowCase{"Watched",
                               TestAdverts::ShowOutcome::Watched,
                               {"rewarded_displayed", "rewarded_revenue_paid",
                                "rewarded_received_reward", "rewarded_hidden"},
                               {false, true}},
                      ShowCase{"ClosedEarly",
                               TestAdverts::ShowOutcome::ClosedEarly,
                               {"rewarded_displayed", "rewarded_revenue_paid", "rewarded_hidden"},
                               {false, true}},
                      ShowCase{"FailsToDisplay",
                               TestAdverts::ShowOutcome::FailsToDisplay,
                               {"rewarded_display_failed"},
                               {}},
                      ShowCase{"StaysOpen",
                               TestAdverts::ShowOutcome::StaysOpen,
                               {"rewarded_displayed", "rewarded_revenue_paid"},
                               {false}}),
    [](const ::testing::TestParamInfo<ShowCase>& info) { return info.param.name; });

// Both refusals arrive as displayFailed events, told apart by their code. All the calls are made
// in one frame, which works because a load makes the advert ready at once.
TEST_F(AdvertsTest, AShowThatCannotOpenFailsToDisplayWithTheReason) {
    // Keeps the rewarded advert on screen, so that the second interstitial show finds the screen
    // taken.
    ads.showOutcome = TestAdverts::ShowOutcome::StaysOpen;
    std::vector<int> codes;
    ads.interstitial.displayFailed.AddListener(
        [&](const std::string&, const engine::sdk::AdErrorInfo& error, const engine::sdk::AdInfo&) {
            codes.push_back(error.code);
        });
    ads.ShowInterstitial("i", {}, {});  // nothing loaded
    // Loaded this time, so the next refusal can only come from the advert on screen and not from a
    // missing load.
    ads.LoadInterstitial("i");
    ads.LoadRewardedAd("r");
    ads.ShowRewardedAd("r", {}, {});
    ads.ShowInterstitial("i", {}, {});  // the rewarded one is on screen
    engine.Step();
    // The codes follow the order of the calls: first the show with nothing loaded, then the show
    // over the rewarded advert.
    EXPECT_EQ(codes, (std::vector<int>{aderror::kNotReady, aderror::kAlreadyShowing}));
    // An assertion that stops the test, because the next line dereferences the optional. The
    // refused interstitial must not have replaced the rewarded advert.
    ASSERT_TRUE(ads.Showing().has_value());
    EXPECT_EQ(ads.Showing()->adFormat, AdFormat::Rewarded);
}

// Starts from a complete desktop set and removes just the adverts, so the exception can be put
// down to that one missing back end.
TEST_F(AdvertsTest, MissingAdvertsBackEndIsRefused) {
    std::string dir = cqtest::MakeTempDir("sdk_adverts");
    std::string error;
    auto backends = engine::sdk::MakeDesktopSdk({dir + "/e.jsonl", false}, engine.time, &error);
    ASSERT_TRUE(backends) << error;
    backends->adverts.reset();
    EXPECT_THROW(engine::sdk::SdkServices(std::move(*backends)), std::invalid_argument);
}

// A desktop mode and the events a show should cause in it. Load events are not part of the row,
// since the test checks and clears them first.
struct DesktopCase {
    DesktopAdvertsMode mode;
    Strings afterShow;
};

class DesktopAdvertMode : public cqtest::EngineTest,
                          public ::testing::WithParamInterface<DesktopCase> {};

// Runs the desktop adverts through the real services module, with the load timed in real seconds
// and the show's ending chosen by the mode.
TEST_P(DesktopAdvertMode, FillsAfterHalfARealSecondAndEndsAsTheModeSays) {
    std::string dir = cqtest::MakeTempDir("sdk_adverts");
    engine::sdk::DesktopSdkOptions options{dir + "/e.jsonl", false};
    options.adverts = GetParam().mode;
    std::string error;
    auto backends = engine::sdk::MakeDesktopSdk(options, engine.time, &error);
    ASSERT_TRUE(backends) << error;
    // Taken before the back ends are moved into the module. The move hands over the owning pointer
    // and not the object, so the reference stays valid afterwards.
    engine::sdk::Adverts& ads = *backends->adverts;
    engine.AddModule<engine::sdk::SdkServices>(std::move(*backends));
    Strings events;
    // Builds a listener that fits all five events: the trailing pack swallows whatever follows the
    // unit name, such as AdInfo or an error. The name is captured by value because note's
    // parameter is gone once it returns.
    auto note = [&](const char* name) {
        return [&events, name](const std::string&, auto&&...) { events.push_back(name); };
    };
    ads.rewarded.loaded.AddListener(note("loaded"));
    ads.rewarded.loadFailed.AddListener(note("load_failed"));
    ads.rewarded.receivedReward.AddListener(note("reward"));
    ads.rewarded.hidden.AddListener(note("hidden"));
    ads.rewarded.displayFailed.AddListener(note("display_failed"));

    ads.Initialize();
    ads.LoadRewardedAd("r");
    // With game time stopped, a fill timer that counted scaled seconds would not advance and the
    // list would still be empty after 0.6 s.
    engine.time.timeScale = 0;  // real seconds: a paused game still fills
    // The two runs straddle the half second: 0.4 s is too early for a result, and 0.4 + 0.2 = 0.6
    // s is late enough.
    engine.RunSeconds(0.4f);
    EXPECT_TRUE(events.empty());
    engine.RunSeconds(0.2f);
    // Fail still loads an advert and only its show goes wrong; Off is the one mode whose load
    // fails.
    const bool fills = GetParam().mode != DesktopAdvertsMode::Off;
    EXPECT_EQ(events, fills ? Strings{"loaded"} : Strings{"load_failed"});
    events.clear();
    ads.ShowRewardedAd("r", {}, {});
    engine.Step();
    EXPECT_EQ(events, GetParam().afterShow);
    std::filesystem::remove_all(dir);
}

// Fail and Off end with the same event by different routes: Fail cannot display an advert it has
// loaded, while Off has none to display.
INSTANTIATE_TEST_SUITE_P(
    Adverts, DesktopAdvertMode,
    ::testing::Values(DesktopCase{DesktopAdvertsMode::Watch, {"reward", "hidden"}},
                      DesktopCase{DesktopAdvertsMode::Close, {"hidden"}},
                      DesktopCase{DesktopAdvertsMode::Fail, {"display_failed"}},
                      DesktopCase{DesktopAdvertsMode::Off, {"display_failed"}}),
    [](const ::testing::TestParamInfo<DesktopCase>& info) {
        return std::string(engine::sdk::NameOf(info.param.mode));
    });

}  // namespace
