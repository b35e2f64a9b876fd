// The level-fail screen: home offered once a level has been completed, the overload hint
// shown once per overload failure, and its buttons without a HUD or a menu.
#include <gtest/gtest.h>

#include <string>

#include "result_screens_fixture.h"

namespace {

using rewardstest::ResultScreensTest;

struct Home {
    int firstTimeLoad;  // -1: never written
    bool shown;
};

class FailHome : public ResultScreensTest, public ::testing::WithParamInterface<Home> {};

TEST_P(FailHome, HomeIsOfferedOnceALevelHasBeenCompleted) {
    const Home h = GetParam();
    if (h.firstTimeLoad >= 0)
        prefs.SetInt("FirstTimeLoad", h.firstTimeLoad);
    fail->gameObject->SetActive(true);
    engine.Step();
    EXPECT_EQ(fail->homeBtn->ActiveSelf(), h.shown);
    EXPECT_TRUE(player.Tap(rewardstest::kRetry));
}

INSTANTIATE_TEST_SUITE_P(FirstTimeLoad, FailHome,
                         ::testing::Values(Home{-1, false}, Home{0, false}, Home{1, true},
                                           Home{5, true}),
                         [](const auto& info) {
                             return info.param.firstTimeLoad < 0
                                        ? std::string("Absent")
                                        : "Is" + std::to_string(info.param.firstTimeLoad);
                         });

TEST_F(ResultScreensTest, TheOverloadHintShowsOncePerOverloadFailure) {
    game::UILevelFail::OverloadedFail = true;
    fail->gameObject->SetActive(true);
    engine.Step();
    EXPECT_TRUE(fail->overloadedFailHint->ActiveSelf());
    EXPECT_FALSE(fail->normalFailHint->ActiveSelf());
    EXPECT_FALSE(game::UILevelFail::OverloadedFail);

    // Retry with no menu closes the screen itself; the next failure is an ordinary one.
    ASSERT_TRUE(player.Tap(rewardstest::kRetry));
    EXPECT_FALSE(fail->gameObject->ActiveSelf());
    fail->gameObject->SetActive(true);
    engine.Step();
    EXPECT_FALSE(fail->overloadedFailHint->ActiveSelf());
    EXPECT_TRUE(fail->normalFailHint->ActiveSelf());
}

TEST_F(ResultScreensTest, HomeWithoutAMenuClosesTheScreen) {
    prefs.SetInt("FirstTimeLoad", 1);
    fail->gameObject->SetActive(true);
    engine.Step();
    ASSERT_TRUE(player.Tap(rewardstest::kHome));
    EXPECT_FALSE(fail->gameObject->ActiveSelf());
}

}  // namespace
