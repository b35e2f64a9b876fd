// The SDK module's quit handlers and the haptics and rate pop-up stand-ins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/sdk/desktop_haptics.h"
#include "engine/platform/sdk/test_sdk.h"
#include "support/engine_fixture.h"

namespace {

using engine::sdk::HapticPreset;
using engine::sdk::HapticRequest;

// Marks the moment when behaviours hear about the quit. The test must set the journal before
// quitting, because the callback writes through the pointer without checking it.
class QuitJournal : public engine::Behaviour {
  public:
    std::vector<std::string>* journal = nullptr;
    void OnApplicationQuit() override { journal->push_back("behaviour"); }
};

class SdkServicesTest : public cqtest::EngineTest {
  protected:
    engine::sdk::TestSdk sdk;
    // Needs sdk to be constructed already, so the two members must keep this order.
    engine::sdk::SdkServices& services = sdk.Install(engine);
};

// One shared journal shows the order across both kinds of listener: behaviours first, then the
// handlers in the order they were added.
TEST_F(SdkServicesTest, QuitHandlersRunOncePerQuitAfterTheBehaviours) {
    std::vector<std::string> journal;
    Make("Object")->AddComponent<QuitJournal>()->journal = &journal;
    services.AddQuitHandler([&] { journal.push_back("first"); });
    services.AddQuitHandler([&] {
        journal.push_back("second");
        // Adds to the handler list while it is being run. The new handler must neither disturb
        // that run nor join it, so its text is absent from the journal.
        services.AddQuitHandler([&] { journal.push_back("added while quitting"); });
    });
    engine.SendApplicationQuit();
    EXPECT_EQ(journal, (std::vector<std::string>{"behaviour", "first", "second"}));
}

// A default set holds no back ends at all, and the constructor throws instead of leaving the
// module to fail at its first use.
TEST_F(SdkServicesTest, MissingBackEndIsRefused) {
    EXPECT_THROW(engine::sdk::SdkServices(engine::sdk::SdkBackends{}), std::invalid_argument);
}

TEST_F(SdkServicesTest, TestHapticsRecordEveryRequest) {
    engine::sdk::Haptics& haptics = services.GetHaptics();
    haptics.Play(HapticPreset::Success);
    haptics.PlayContinuous({0.6f, 0.3f, 100, HapticPreset::SoftImpact});
    haptics.StopContinuous();
    // Stopping counts as a request of its own, hence three. The assertion guards the indexing
    // below.
    ASSERT_EQ(sdk.haptics->requests.size(), 3u);
    EXPECT_EQ(sdk.haptics->requests[0].preset, HapticPreset::Success);
    EXPECT_EQ(sdk.haptics->requests[1].kind, HapticRequest::Kind::Continuous);
    EXPECT_FLOAT_EQ(sdk.haptics->requests[1].pattern.intensity, 0.6f);
    EXPECT_EQ(sdk.haptics->requests[2].kind, HapticRequest::Kind::Stop);
}

// Follows the counter past its threshold: with a limit of 2, one moment is too few and the second
// makes the pop-up due.
TEST_F(SdkServicesTest, RatePopupAsksOnceEnoughMomentsWereCounted) {
    engine::sdk::RatePopup& popup = services.GetRatePopup();
    sdk.ratePopup->eventsUntilPrompt = 2;
    popup.CountCustomEvent();
    EXPECT_FALSE(popup.ShouldShow());
    popup.CountCustomEvent();
    ASSERT_TRUE(popup.ShouldShow());
    popup.Show();
    // The count is now 3, still above the limit, so only the earlier Show can explain why the
    // pop-up stays away.
    popup.CountCustomEvent();
    EXPECT_FALSE(popup.ShouldShow()) << "not asked again in the same session";
    // ShouldShow was asked three times and leaves no record; only the counting and the showing are
    // listed as calls.
    EXPECT_EQ(sdk.Calls("rate_popup"),
              (std::vector<std::string>{"CountCustomEvent", "CountCustomEvent", "Show",
                                        "CountCustomEvent"}));
}

// Without a controller the log line is the only visible effect, so its exact wording is checked,
// including how the numbers are printed: 0.2f as 0.2 and 100 as "100 s".
TEST(DesktopHaptics, LogsEachRequest) {
    engine::LogCapture log;
    engine::sdk::DesktopHaptics haptics(false);  // no controller subsystem in tests
    haptics.Play(HapticPreset::SoftImpact);
    haptics.Play(HapticPreset::Failure);
    haptics.PlayContinuous({0.2f, 0.2f, 100, HapticPreset::SoftImpact});
    haptics.StopContinuous();
    EXPECT_TRUE(log.Contains("[Haptics] pulse SoftImpact"));
    EXPECT_TRUE(log.Contains("[Haptics] pulse Failure"));
    EXPECT_TRUE(log.Contains("[Haptics] continuous intensity 0.2 sharpness 0.2 for 100 s"));
    EXPECT_TRUE(log.Contains("[Haptics] stop continuous"));
}

}  // namespace
