// Interstitials: the remove-ads entitlement, the cooldowns (30 game seconds after the first
// opens, 90 after every later one), focus changes and game time.
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "kit/data/ads_prefs.h"

namespace {

using namespace adstest;

// Checks interstitial pacing by asking for adverts and moving the engine's clock.
// InterstitialShows() makes a real request and steps a frame, so a success starts the next
// cooldown, while InterTimer::ShowInter() just tells whether one is allowed now. Being armed is a
// separate state: a request or a reward arms a cooldown, and the focus coming back uses that up
// and starts the count.
TEST_F(AdsTest, WithRemoveAdsBoughtAnInterstitialRequestDoesNothingAtAll) {
    engine.Step();
    Game::Scripts::Data::AdsPrefs::SetNoAdsPurchased(true);
    Mediation().interstitialFill = TestAdverts::Fill::NoFill;  // a load would show in the journal
    // Drops the loads made at startup, so an empty journal speaks for this request alone.
    sdk.Clear();
    ads->ShowInterstitial("Home");
    engine.Step();
    EXPECT_TRUE(sdk.journal->records.empty());
    EXPECT_FALSE(InterTimer::CooldownArmed());
    EXPECT_TRUE(InterTimer::ShowInter());
}

TEST_F(AdsTest, FirstShowsAtOnceThenThirtyThenNinetyGameSecondsOfCooldown) {
    engine.Step();
    ASSERT_TRUE(InterstitialShows()) << "right after launch";
    EXPECT_FALSE(InterTimer::ShowInter()) << "the cooldown starts when the advert opens";
    engine.RunSeconds(29);
    EXPECT_FALSE(InterstitialShows());
    // 29 and 2 make 31, just past the 30-second wait. The refused request in between did not
    // restart the count.
    engine.RunSeconds(2);  // each wait ends at the first frame past its second
    ASSERT_TRUE(InterstitialShows()) << "after 30 s";

    engine.RunSeconds(89);
    EXPECT_FALSE(InterstitialShows());
    engine.RunSeconds(3);
    ASSERT_TRUE(InterstitialShows()) << "after 90 s";
    // Sixty seconds would be enough for the short wait, so a refusal here shows that the long one
    // applies again.
    engine.RunSeconds(60);
    EXPECT_FALSE(InterstitialShows()) << "every later cooldown is 90 s";
}

TEST_F(AdsTest, SlowMotionStretchesTheCooldownAndAPauseStopsIt) {
    engine.Step();
    ASSERT_TRUE(InterstitialShows());
    engine.time.timeScale = 0.5f;
    engine.RunSeconds(58);  // 29 game seconds
    EXPECT_FALSE(InterTimer::ShowInter());
    engine.time.timeScale = 0;
    engine.RunSeconds(30);
    EXPECT_FALSE(InterTimer::ShowInter());
    engine.time.timeScale = 1;
    // 29 game seconds from slow motion, none from the pause and 2 more make 31, past the 30
    // needed.
    engine.RunSeconds(2);
    EXPECT_TRUE(InterTimer::ShowInter());
}

TEST_F(AdsTest, AFocusChangeWithNoCooldownArmedChangesNothing) {
    engine.Step();
    engine.SendApplicationFocus(false);
    engine.SendApplicationFocus(true);
    EXPECT_TRUE(InterTimer::ShowInter());

    ASSERT_TRUE(InterstitialShows());
    engine.RunSeconds(20);
    engine.SendApplicationFocus(false);  // not armed: the running count goes on
    engine.SendApplicationFocus(true);
    // 20 and 12 make 32, past the 30-second wait. Had the focus change restarted the count, 12
    // would be too few.
    engine.RunSeconds(12);
    EXPECT_TRUE(InterTimer::ShowInter());
}

TEST_F(AdsTest, ARewardDuringACooldownRestartsItsCountFromZero) {
    engine.Step();
    ASSERT_TRUE(InterstitialShows());  // 30 s cooldown
    engine.RunSeconds(20);
    ads->ShowRewarded("SkipLevel", nullptr, nullptr, nullptr);  // watched: reward, back
    engine.Step();
    EXPECT_FALSE(InterTimer::CooldownArmed()) << "consumed by the focus coming back";
    // The first cooldown had only 10 seconds left, so still being refused after 89 proves the
    // restart; 3 more make 92, past 90.
    engine.RunSeconds(89);
    EXPECT_FALSE(InterTimer::ShowInter()) << "the restarted cooldown is the long one";
    engine.RunSeconds(3);
    EXPECT_TRUE(InterTimer::ShowInter());
}

class UnfilledInterstitial : public AdsTest {
  protected:
    // Leaves the unit with no advert ready when the request comes.
    void Script() override { Mediation().interstitialFill = TestAdverts::Fill::Held; }
};

TEST_F(UnfilledInterstitial, IsLoadedAndStillAskedFor) {
    engine.Step();
    sdk.Clear();
    ads->ShowInterstitial("Restart");
    EXPECT_EQ(sdk.Calls("adverts"), (Strings{"LoadInterstitial", "ShowInterstitial"}));
    engine.Step();
    EXPECT_EQ(sdk.Events("adverts"), (Strings{"interstitial_display_failed"}));
    EXPECT_TRUE(InterTimer::CooldownArmed()) << "armed although nothing opened";
}

TEST_F(AdsTest, EachInterstitialShownOrFailedIsFollowedByAFreshLoad) {
    engine.Step();
    sdk.Clear();
    ASSERT_TRUE(InterstitialShows());
    EXPECT_EQ(sdk.Events("adverts"), (Strings{"interstitial_displayed", "interstitial_revenue_paid",
                                              "interstitial_hidden"}));
    EXPECT_EQ(Calls("LoadInterstitial"), 1) << "after the hide";
    engine.Step();
    EXPECT_TRUE(ads->InterstitialAd()->IsReady());

    // The first advert started a cooldown that would refuse the next request, so the timer is
    // reset to reach the display failure at once.
    InterTimer::ResetRunState();
    Mediation().showOutcome = TestAdverts::ShowOutcome::FailsToDisplay;
    ASSERT_TRUE(InterstitialShows());
    EXPECT_EQ(Calls("LoadInterstitial"), 2) << "after the display failure";
}

TEST_F(AdsTest, EveryRunStartsWithInterstitialsAllowed) {
    engine.Step();
    ASSERT_TRUE(InterstitialShows());
    ASSERT_FALSE(InterTimer::ShowInter());
    // Interstitials are now both refused and armed for another cooldown, so the new binding has
    // two states to clear.
    InterTimer::ActivateCooldownAfterReward();
    Kite::ServicesBinding nextRun(engine);
    EXPECT_TRUE(InterTimer::ShowInter());
    EXPECT_FALSE(InterTimer::CooldownArmed());
}

}  // namespace
