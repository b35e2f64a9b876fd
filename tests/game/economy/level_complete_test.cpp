// The level-complete screen played through its buttons: the reward rules and their texts,
// the multiplier label and credit, and the reward credited exactly once whatever is
// tapped and however the rewarded advert ends.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "game/presentation/sound_manager.h"
#include "kit/ads/ads_controller.h"
#include "result_screens_fixture.h"
#include "support/allocation/allocation_counter.h"

namespace {

using engine::sdk::TestAdverts;
using rewardstest::ResultScreensTest;

// Plays the result screen of a finished level by stepping a test engine and tapping its buttons,
// with parameter tables for the reward sums, the needle's multipliers and the advert's endings. A
// test about money sets the starting balance first, then opens the screen with a base reward and a
// damage percentage, so the expected balance is that start plus a sum worked out by hand. For a
// known multiplier the needle is held before the tap, and the test adverts decide how the show
// ends. A paid balance is read after waiting for the cash, often with extra seconds in which a
// second credit would show.
struct Rule {
    int base;
    int damage;
    int reward;
    const char* costLine;
    bool green;
};

class RewardRules : public ResultScreensTest, public ::testing::WithParamInterface<Rule> {};

// No damage adds a flat 50 to the base; otherwise the percentage is taken off. A base of 333 at 10
// percent loses 33.3, which is shown and charged as 33 and leaves 300.
TEST_P(RewardRules, CountsUpToTheRewardAfterDamage) {
    const Rule r = GetParam();
    OpenComplete(r.base, r.damage);
    EXPECT_EQ(complete->_generatedCash, r.reward);
    EXPECT_EQ(TextOf(complete->_currentRewardText), engine::FormatGrouped(r.reward));
    EXPECT_EQ(TextOf(complete->_damageCostText), r.costLine);
    EXPECT_EQ(complete->_damageCostText->color,
              r.green ? glm::vec4(0, 1, 0, 1) : glm::vec4(1, 0, 0, 1));
    // The cost text is already switched off at this point, but its string and colour stay set,
    // which is why they can be checked just above.
    EXPECT_FALSE(complete->_damageCostText->gameObject->ActiveSelf());

    engine.RunSeconds(1.5f);  // the damage display ends 3 s after opening
    EXPECT_EQ(TextOf(complete->_damagePercentageText), std::to_string(r.damage) + "%");
    // The bar takes a fraction while the text takes whole percent, so damage 49 is "49%" in one
    // and 0.49 in the other.
    EXPECT_NEAR(complete->_damageFillBar->FillAmount(), r.damage / 100.0f, 1e-4f);
}

// The damages sit at the edges: 0 is the case that earns the bonus, 49 and 50 lie on either side
// of one half, and 100 leaves exactly nothing.
INSTANTIATE_TEST_SUITE_P(
    Damage, RewardRules,
    ::testing::Values(Rule{200, 0, 250, "+50", true}, Rule{200, 10, 180, "-20", false},
                      Rule{200, 49, 102, "-98", false}, Rule{200, 50, 100, "-100", false},
                      Rule{200, 99, 2, "-198", false}, Rule{200, 100, 0, "-200", false},
                      Rule{333, 10, 300, "-33", false}, Rule{2500, 0, 2550, "+50", true},
                      Rule{4000, 10, 3600, "-400", false}),
    [](const auto& info) {
        // Both numbers are needed for a unique name, since base 200 appears with six damages;
        // GoogleTest rejects duplicate names within a suite.
        return "Base" + std::to_string(info.param.base) + "Damage" +
               std::to_string(info.param.damage);
    });

// What one needle position makes of a reward of 233. At 1.2 the product is 279.6, so the label
// reads 280 while 279 is credited; at 1.4 it is 326.2 and the two agree.
struct Zone {
    float multiplier;
    const char* label;  // rounded
    int credit;         // truncated
};

class MultiplierZones : public ResultScreensTest, public ::testing::WithParamInterface<Zone> {};

TEST_P(MultiplierZones, LabelIsRoundedAndTheWatchedAdvertCreditsTruncated) {
    const Zone z = GetParam();
    SetCash(1000);
    OpenComplete(183, 0);  // 233 with the undamaged bonus
    // Every label and credit in the table is worked out from 233, so nothing after this line means
    // anything if the reward differs.
    ASSERT_EQ(complete->_generatedCash, 233);
    HoldNeedle(z.multiplier);
    EXPECT_EQ(TextOf(complete->_btnTxt3X), z.label);

    ASSERT_TRUE(player.Tap(rewardstest::kMultiply));
    ASSERT_TRUE(WaitForCash());
    // A still animation could also mean that nothing has been paid yet, so the balance must have
    // left 1000 as well.
    ASSERT_TRUE(player.RunUntil([&] { return Cash() != 1000 && !anim->IsAnimating(); }, 5,
                                "the multiplied reward lands"));
    EXPECT_EQ(Cash(), 1000 + z.credit);
    EXPECT_EQ(complete->_finalReward, z.credit);
}

INSTANTIATE_TEST_SUITE_P(Needle, MultiplierZones,
                         ::testing::Values(Zone{1.2f, "280", 279}, Zone{1.3f, "303", 302},
                                           Zone{1.4f, "326", 326}, Zone{1.5f, "350", 349}),
                         [](const auto& info) {
                             // The multiplier is scaled to a whole number because a test name
                             // cannot hold a decimal point; rounding keeps 1.2f, which is not
                             // exact in binary, at "Times12".
                             return "Times" +
                                    std::to_string(std::lround(info.param.multiplier * 10));
                         });

// The needle swings through its zones and the label follows it, without allocating.
TEST_F(ResultScreensTest, ChoosingFramesAllocateNothing) {
    OpenComplete(1200, 10);
    engine.RunSeconds(3);  // every zone's label has been shown once
    std::vector<std::string> labels;
    labels.reserve(8);  // short texts live inside their strings: the test allocates nothing
    // Counting starts after the reserve above, so the list's own buffer is not part of the total.
    cqtest::CountAllocations allocations;
    for (int i = 0; i < 180; ++i) {
        engine.Step();
        // A label is stored when it differs from the one before, and at most eight are kept, so
        // the list stays within its reserved space and never grows while allocations are counted.
        if (labels.size() < 8 && (labels.empty() || labels.back() != TextOf(complete->_btnTxt3X)))
            labels.push_back(TextOf(complete->_btnTxt3X));
    }
    EXPECT_EQ(allocations.Count(), 0);
    // A label that stood still would also allocate nothing, so the zero above proves something
    // only if the text really changed.
    EXPECT_GE(labels.size(), 3u) << "the label followed the needle through its zones";
}

// Opens the screen by hand instead of through OpenComplete, so that the tap arrives while the
// reward is still counting up. The press must be dropped without using up the choice: nothing is
// paid and the claim button stays usable.
TEST_F(ResultScreensTest, PressesBeforeTheCountUpEndsDoNothing) {
    SetCash(0);
    complete->SetCashReward(200);
    complete->LevelCompleted(0, 3);
    engine.Step();
    complete->ShowUi();
    engine.Step();
    game::SoundManager::CanPlayHaptic = true;  // haptics switched on, as the settings start
    // Clears whatever opening the screen asked for, so the single request expected below can come
    // from the tap alone.
    sdk.haptics->requests.clear();
    ASSERT_TRUE(player.Tap(rewardstest::kClaim));
    engine.RunSeconds(0.3f);
    ASSERT_EQ(sdk.haptics->requests.size(), 1u) << "the press still plays the soft haptic";
    EXPECT_EQ(sdk.haptics->requests[0].preset, engine::sdk::HapticPreset::SoftImpact);
    EXPECT_FALSE(anim->IsAnimating());
    EXPECT_EQ(Cash(), 0);
    EXPECT_TRUE(complete->_rejectButton->interactable);
}

TEST_F(ResultScreensTest, ClaimTappedTwiceOrThenMultiplyCreditsThePlainRewardOnce) {
    SetCash(100);
    OpenComplete(200, 10);
    ASSERT_TRUE(player.Tap(rewardstest::kClaim));
    EXPECT_FALSE(complete->_rejectButton->interactable);
    EXPECT_FALSE(complete->_buttonMultiplier->interactable);
    EXPECT_FLOAT_EQ(complete->_multiplierGroup->alpha, 0.5f);
    EXPECT_FALSE(complete->_meterMovement->IsEnabled());
    // The buttons are disabled by now and would not pass on a tap, so the handler is called
    // directly: false is the plain claim, true the multiplied one.
    complete->OnNext(false);  // a second press, as a double tap would bring it
    complete->OnNext(true);
    ASSERT_TRUE(WaitForCash());
    // Leaves time for a second payment to land; a repeated claim would end at 460 instead of 280.
    engine.RunSeconds(2);
    EXPECT_EQ(Cash(), 100 + 180);
    EXPECT_EQ(RewardedShows(), 0) << "no advert after the claim";
}

TEST_F(ResultScreensTest, ClaimWhileTheAdvertIsUpWinsAndTheLateRewardIsIgnored) {
    SetCash(0);
    // The advert stays up until the test closes it, which lets the claim come in between the show
    // and its reward.
    sdk.adverts->showOutcome = TestAdverts::ShowOutcome::StaysOpen;
    OpenComplete(200, 0);
    // At 1.5 the late reward would be worth 375, so a final balance of 250 tells which of the two
    // was paid.
    HoldNeedle(1.5f);
    ASSERT_TRUE(player.Tap(rewardstest::kMultiply));
    engine.Step();
    EXPECT_TRUE(complete->_rejectButton->interactable) << "the choice stays while it is up";
    ASSERT_TRUE(player.Tap(rewardstest::kClaim));
    sdk.adverts->Close(true);  // watched to the end after all
    engine.RunSeconds(1);
    ASSERT_TRUE(WaitForCash());
    engine.RunSeconds(2);
    EXPECT_EQ(Cash(), 250);
}

struct Outcome {
    const char* name;
    TestAdverts::Fill fill;
    TestAdverts::ShowOutcome show;
};

class RewardedAdvert : public ResultScreensTest, public ::testing::WithParamInterface<Outcome> {
  public:
    // The advert's behaviour is set before the base set-up runs, so anything loaded there already
    // follows the chosen outcome.
    void SetUp() override {
        sdk.adverts->rewardedFill = GetParam().fill;
        sdk.adverts->showOutcome = GetParam().show;
        ResultScreensTest::SetUp();
    }
};

// An advert that fails to display gets no answer from the adverts service (it reloads),
// so the request stays open with the choice still offered, as while an advert is up.
TEST_P(RewardedAdvert, NotWatchedCreditsNothingAndLeavesTheChoiceOpen) {
    SetCash(700);
    OpenComplete(200, 0);
    ASSERT_TRUE(player.Tap(rewardstest::kMultiply));
    // Longer than the half second between an advert's reward and its grant, so a wrongly started
    // grant would be seen here.
    engine.RunSeconds(1.5f);
    EXPECT_EQ(Cash(), 700);
    EXPECT_FALSE(anim->IsAnimating());
    // The test rules out the two paying phases instead of naming one, because an advert that fails
    // to display leaves its request open while the other outcomes need not.
    EXPECT_NE(complete->CurrentPhase(), game::UILevelComplete::Phase::RewardGranted);
    EXPECT_NE(complete->CurrentPhase(), game::UILevelComplete::Phase::Granting);
    EXPECT_TRUE(complete->_rejectButton->interactable);
    EXPECT_TRUE(complete->_buttonMultiplier->interactable);
    EXPECT_FLOAT_EQ(complete->_multiplierGroup->alpha, 1);
    EXPECT_TRUE(complete->_meterMovement->IsEnabled());

    ASSERT_TRUE(player.Tap(rewardstest::kClaim)) << "the plain reward is still there";
    ASSERT_TRUE(WaitForCash());
    EXPECT_EQ(Cash(), 700 + 250);
}

// NoneLoaded is paired with Watched on purpose: if an advert were shown it would pay, so the
// missing fill alone accounts for the unpaid reward.
INSTANTIATE_TEST_SUITE_P(Outcomes, RewardedAdvert,
                         ::testing::Values(Outcome{"ClosedEarly", TestAdverts::Fill::Fills,
                                                   TestAdverts::ShowOutcome::ClosedEarly},
                                           Outcome{"FailsToDisplay", TestAdverts::Fill::Fills,
                                                   TestAdverts::ShowOutcome::FailsToDisplay},
                                           Outcome{"NoneLoaded", TestAdverts::Fill::NoFill,
                                                   TestAdverts::ShowOutcome::Watched}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResultScreensTest, TheMultipliedGrantUsesTheNeedleHalfASecondAfterTheReward) {
    SetCash(0);
    OpenComplete(200, 10);  // 180
    HoldNeedle(1.2f);
    ASSERT_TRUE(player.Tap(rewardstest::kMultiply));
    // Stops at the moment the reward is granted but not yet paid, the gap in which the needle and
    // a second press could still interfere.
    ASSERT_TRUE(player.RunUntil(
        [&] { return complete->CurrentPhase() == game::UILevelComplete::Phase::RewardGranted; }, 2,
        "the advert's reward"));
    complete->_meterMovement->currentValue = 1.4f;  // the needle moved on meanwhile
    complete->OnNext(false);                        // and a claim during the wait is ignored
    ASSERT_TRUE(player.RunUntil([&] { return anim->IsAnimating(); }, 1, "the grant starts"));
    ASSERT_TRUE(WaitForCash());
    engine.RunSeconds(2);
    EXPECT_EQ(Cash(), 252);  // 1.4 x 180, not 1.2 x 180
    EXPECT_EQ(RewardedShows(), 1);
    EXPECT_EQ(Game::Scripts::Ads::AdsController::Instance()->LastRewardedPlacement(),
              "RV_CashMultiplier");
}

TEST_F(ResultScreensTest, StarsShowTheCountEarnedAndReopeningResetsTheScreen) {
    OpenComplete(200, 0, 2);
    EXPECT_TRUE(complete->_stars[0]->ActiveSelf());
    EXPECT_TRUE(complete->_stars[1]->ActiveSelf());
    EXPECT_FALSE(complete->_stars[2]->ActiveSelf());
    EXPECT_TRUE(complete->_uiParent->ActiveSelf()) << "shown once the next-truck panel is done";
    // Claiming first disables the buttons and dims the multiplier, which gives the reopening below
    // something to reset.
    ASSERT_TRUE(player.Tap(rewardstest::kClaim));
    ASSERT_TRUE(WaitForCash());

    complete->gameObject->SetActive(false);
    complete->SetCashReward(100);
    complete->LevelCompleted(50, 1);
    // No frame runs between the reopening and these checks, so the reset has to be complete when
    // LevelCompleted returns. The bar is therefore still empty although the damage is 50.
    EXPECT_FALSE(complete->_readyToContinue);
    EXPECT_TRUE(complete->_rejectButton->interactable);
    EXPECT_FLOAT_EQ(complete->_multiplierGroup->alpha, 1);
    EXPECT_FLOAT_EQ(complete->_damageFillBar->FillAmount(), 0);
    EXPECT_TRUE(complete->_stars[0]->ActiveSelf());
    // The second star was lit by the earlier result of two, so it has to be switched off, not just
    // left alone.
    EXPECT_FALSE(complete->_stars[1]->ActiveSelf());
}

}  // namespace
