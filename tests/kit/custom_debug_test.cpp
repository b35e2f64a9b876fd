// The kit's tagged log, its binding to the run and the game analytics helper's events.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "kit/analytics/ga_helper.h"
#include "kit/utils/custom_debug.h"
#include "kit_fixture.h"

namespace {

using Game::Scripts::Analytics::GAHelper;
using Kite::CustomDebug;

// Takes text, null, a number and a format through the same prefix. Null gives the tag with nothing
// after it, and the format fills {0} and {1} in order.
TEST(CustomDebug, EveryLineCarriesTheKitTag) {
    engine::LogCapture log;
    CustomDebug::Log("ready");
    CustomDebug::Log(nullptr);
    CustomDebug::Log(42);
    CustomDebug::LogError("broken");
    CustomDebug::LogFormat("{0} of {1}", 3, "five");
    // Guards the indexed reads below and shows that each call writes one line.
    ASSERT_EQ(log.lines.size(), 5u);
    EXPECT_EQ(log.lines[0].text, "<color=#FFD900>Kite</color>: ready");
    EXPECT_EQ(log.lines[1].text, "<color=#FFD900>Kite</color>: ");
    EXPECT_EQ(log.lines[2].text, "<color=#FFD900>Kite</color>: 42");
    EXPECT_EQ(log.lines[3].level, engine::LogLevel::Error);
    EXPECT_EQ(log.lines[4].text, "<color=#FFD900>Kite</color>: 3 of five");
}

class GAHelperTest : public kittest::KitTest {};

// The helper is used through static calls with no component in the scene. The first event starts
// the SDK, and the three after it must not start it again.
TEST_F(GAHelperTest, EventsStartTheSdkOnceAndCarryTheirFields) {
    GAHelper::SendBusinessEvent(4, "Cash Pack - 2", "cash_pack", "USD");
    GAHelper::SendProgressionEvent("tutorial", engine::sdk::ProgressionStatus::Fail);
    GAHelper::SendADEvent(engine::sdk::AdAction::Show, engine::sdk::AdType::RewardedVideo,
                          "garage");
    // The last two arguments land in the order item id, item type: "shop" becomes itemId and
    // "skin" becomes itemType. The amount is a floating-point value, hence 250.0 in the dump,
    // unlike the whole 4 of the business event.
    GAHelper::SendResourceEvent(engine::sdk::ResourceFlowType::Sink, "cash", 250, "shop", "skin");
    EXPECT_EQ(sdk.Calls("game_analytics"), (std::vector<std::string>{"Initialize"}));
    EXPECT_EQ(sdk.FindEvent("game_analytics", "business")->values.dump(),
              R"({"currency":"USD","amount":4,"itemType":"Cash Pack - 2","itemId":"cash_pack",)"
              R"("cartType":"test receipt"})");
    EXPECT_EQ(sdk.FindEvent("game_analytics", "progression")->values.dump(),
              R"({"status":"Fail","progression01":"tutorial"})");
    EXPECT_EQ(
        sdk.FindEvent("game_analytics", "ad")->values.dump(),
        R"({"action":"Show","type":"RewardedVideo","adSdkName":"mediation","placement":"garage"})");
    EXPECT_EQ(
        sdk.FindEvent("game_analytics", "resource")->values.dump(),
        R"({"flowType":"Sink","currency":"cash","amount":250.0,"itemType":"skin","itemId":"shop"})");
}

// With no fixture there is no bound engine to send through, so the call must return after logging
// an error that names the missing step.
TEST(GAHelperUnbound, WithoutARunNothingIsSentAndTheErrorSaysWhy) {
    engine::LogCapture log;
    GAHelper::SendDesignEvent("x");
    EXPECT_TRUE(log.ContainsError("Kite::Services::Bind"));
}

}  // namespace

namespace {

// The binding is a plain engine pointer kept outside the engine, so it has to be cleared when the
// engine goes.
TEST(KiteServices, AnEnginesEndEndsItsBinding) {
    {
        // The inner scope ends the engine's life without an explicit unbind, which leaves the
        // clearing to the engine's own destruction.
        engine::Engine engine;
        Kite::Services::Bind(engine);
        EXPECT_EQ(Kite::Services::BoundEngine(), &engine);
    }
    EXPECT_EQ(Kite::Services::BoundEngine(), nullptr);
}

}  // namespace
