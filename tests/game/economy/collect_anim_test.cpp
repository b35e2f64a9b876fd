// The cash fly-to-counter animation: equal shares as the icons arrive, the exact total at
// the last one, the caller's completion once, and what a switch-off, a second grant and a
// paused game do to it.
#include <gtest/gtest.h>

#include <algorithm>

#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "result_screens_fixture.h"

namespace {

using rewardstest::ResultScreensTest;

struct Grant {
    int amount;
    int share;  // what each arriving icon adds
};

class CollectAnimTotals : public ResultScreensTest, public ::testing::WithParamInterface<Grant> {};

TEST_P(CollectAnimTotals, CreditsEqualSharesAndEndsOnTheExactTotal) {
    const Grant g = GetParam();
    SetCash(1000);
    int completions = 0;
    int balanceAtCompletion = -1;
    float lastIconFromCounter = -1;
    anim->ShowAnim({540, 960, 0}, g.amount, 10, [&] {
        ++completions;
        balanceAtCompletion = Cash();
        // The icon that just arrived is still there, on the counter.
        lastIconFromCounter = 1e9f;
        for (const auto& icon : anim->prefabsReference)
            if (engine::GameObject* o = icon.Get(); o != nullptr && !o->IsDestroyed())
                lastIconFromCounter =
                    std::min(lastIconFromCounter,
                             glm::distance(o->transform->Position(), counter->Position()));
    });
    ASSERT_EQ(anim->prefabsReference.size(), 10u) << "ten icons fly";
    engine.Step();
    for (const auto& icon : anim->prefabsReference) {
        const glm::vec3 p = icon->transform->Position();
        EXPECT_LE(glm::distance(glm::vec2(p), glm::vec2(540, 960)), anim->moveRadius + 1)
            << "the icons burst out around the start point";
    }

    // Watch the balance step by step: it only ever rises by whole shares until the last.
    std::vector<int> seen{Cash()};
    ASSERT_TRUE(player.RunUntil(
        [&] {
            if (Cash() != seen.back())
                seen.push_back(Cash());
            return completions > 0;
        },
        5, "the last icon arrives"));
    for (size_t i = 1; i + 1 < seen.size(); ++i)
        EXPECT_EQ((seen[i] - 1000) % std::max(g.share, 1), 0) << "a share is " << g.share;
    EXPECT_LE(*std::max_element(seen.begin(), seen.end()), 1000 + g.amount);
    EXPECT_LT(lastIconFromCounter, 1.0f) << "the last icon arrived on the counter";
    EXPECT_EQ(balanceAtCompletion, 1000 + g.amount) << "the completion sees the exact total";
    EXPECT_EQ(Cash(), 1000 + g.amount);

    engine.RunSeconds(2);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Cash(), 1000 + g.amount) << "nothing is credited after the end";
    EXPECT_EQ(prefs.GetInt("GameCash", -1), 1000 + g.amount) << "the stored balance";
    for (const auto& icon : anim->prefabsReference)
        EXPECT_EQ(icon.Get(), nullptr) << "every icon is gone once it arrived";
}

INSTANTIATE_TEST_SUITE_P(Amounts, CollectAnimTotals,
                         ::testing::Values(Grant{250, 25}, Grant{333, 33}, Grant{0, 0},
                                           Grant{7, 0}),
                         [](const auto& info) {
                             return "Amount" + std::to_string(info.param.amount);
                         });

// The burst leg ends around the start point (screen route) or around the animator itself
// (camera route); the flight to the counter starts from there.
class CollectAnimRoutes : public ResultScreensTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CollectAnimRoutes, TheBurstCentresOnItsRoute) {
    const bool cameraRoute = GetParam();
    anim->isCanvasCamera = cameraRoute;
    anim->easeForRadius = engine::Ease::Linear;
    anim->easeForTarget = engine::Ease::InCubic;
    anim->timeToAnimate = 1;
    const glm::vec3 start(100, 100, 0);
    const glm::vec3 centre = cameraRoute ? anim->transform->Position() : start;
    ASSERT_GT(glm::distance(start, anim->transform->Position()), 3 * anim->moveRadius);
    anim->ShowAnim(start, 100, 10, [] {});
    // Every burst has ended (waits up to 0.2 s); the flights have barely begun.
    engine.RunSeconds(1.2f + 1.0f / 60);
    for (const auto& icon : anim->prefabsReference) {
        ASSERT_NE(icon.Get(), nullptr);
        const glm::vec3 p = icon->transform->Position();
        EXPECT_LE(glm::distance(glm::vec2(p), glm::vec2(centre)), anim->moveRadius + 20);
    }
    ASSERT_TRUE(WaitForCash());
    EXPECT_EQ(Cash(), 100);
}

INSTANTIATE_TEST_SUITE_P(Route, CollectAnimRoutes, ::testing::Bool(), [](const auto& info) {
    return info.param ? std::string("Camera") : std::string("Screen");
});

TEST_F(ResultScreensTest, SwitchedOffMidFlightDestroysItsIconsAndDropsTheCompletion) {
    SetCash(500);
    int completions = 0;
    anim->ShowAnim({540, 960, 0}, 300, 10, [&] { ++completions; });
    ASSERT_TRUE(player.RunUntil([&] { return Cash() > 500; }, 5, "a first icon arrives"));
    const int arrived = Cash();
    anim->gameObject->SetActive(false);
    engine.Step();
    for (const auto& icon : anim->prefabsReference)
        EXPECT_EQ(icon.Get(), nullptr);
    engine.RunSeconds(3);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Cash(), arrived) << "only the shares that arrived are kept";
    EXPECT_LT(Cash(), 800);
    // What a kill at this moment would leave: whole shares of 30, already stored.
    EXPECT_EQ((arrived - 500) % 30, 0);
    EXPECT_EQ(prefs.GetInt("GameCash", -1), arrived);

    anim->gameObject->SetActive(true);  // the next grant runs whole
    anim->ShowAnim({540, 960, 0}, 100, 10, [&] { ++completions; });
    ASSERT_TRUE(WaitForCash());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Cash(), arrived + 100);
}

TEST_F(ResultScreensTest, ASecondGrantSettlesTheFirstAndCreditsBothOnce) {
    SetCash(0);
    int first = 0, second = 0;
    anim->ShowAnim({540, 960, 0}, 250, 10, [&] { ++first; });
    engine.RunSeconds(0.3f);
    anim->ShowAnim({540, 960, 0}, 333, 10, [&] { ++second; });
    ASSERT_TRUE(WaitForCash());
    engine.RunSeconds(2);
    EXPECT_EQ(Cash(), 250 + 333);
    EXPECT_EQ(first, 0) << "the replaced grant's completion is dropped";
    EXPECT_EQ(second, 1);
}

TEST_F(ResultScreensTest, APausedGameStillLandsTheCash) {
    SetCash(40);
    int completions = 0;
    anim->ShowAnim({540, 960, 0}, 333, 10, [&] { ++completions; });
    engine.time.timeScale = 0;  // the game paused mid-flight
    engine.SendApplicationFocus(false);
    engine.Frame(5);  // a long stop while away: one cut frame
    engine.SendApplicationFocus(true);
    for (int i = 0; i < 240 && completions == 0; ++i)
        engine.Frame(1.0f / 60);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Cash(), 40 + 333);
    engine.time.timeScale = 1;
}

TEST_F(ResultScreensTest, RefusesABadGrantAndCreditsWithoutAnimationWhenUnset) {
    SetCash(10);
    int completions = 0;
    {
        engine::LogCapture log;
        anim->ShowAnim({0, 0, 0}, 100, 0, [&] { ++completions; });
        anim->ShowAnim({0, 0, 0}, -5, 10, [&] { ++completions; });
        EXPECT_EQ(rewardstest::Errors(log).size(), 2u);
    }
    engine.RunSeconds(2);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Cash(), 10);

    anim->endTarget = nullptr;  // a menu without its counter: the cash still arrives, once
    engine::LogCapture log;
    anim->ShowAnim({0, 0, 0}, 90, 10, [&] { ++completions; });
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Cash(), 100);
    const std::vector<std::string> errors = rewardstest::Errors(log);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("endTarget"), std::string::npos) << errors[0];
}

}  // namespace
