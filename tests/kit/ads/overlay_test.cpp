// The desktop advert card on screen, played through the real pointer input: it covers and
// takes every pointer, counts down in real seconds while the game is paused, and its close
// button ends the advert with or without the reward.
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "engine/platform/sdk/desktop_sdk.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "support/allocation/allocation_counter.h"
#include "support/player.h"
#include "support/temp_assets.h"

namespace {

using engine::sdk::DesktopAdverts;
using Strings = std::vector<std::string>;
using Game::Scripts::Ads::AdsController;
using Game::Scripts::Ads::InterTimer;

// Plays adverts on the desktop backend in its on-screen mode, with the kit's managers and a game
// button lying under the card. SetUp builds the services, the managers and the button, then runs
// until the units have filled. Each test requests an advert, taps through the pointer input and
// reads the results from the callback outcomes, the focus changes recorded here and the count of
// clicks that reached the game. The card's texts and visibility are looked up by object path.
class FocusJournal : public engine::Behaviour {
  public:
    std::vector<bool> changes;
    void OnApplicationFocus(bool focused) override { changes.push_back(focused); }
};

// StoreHolder is named first among the bases, so it is constructed before EngineTest and destroyed
// after it, while the engine is given only a bare pointer to the store.
class AdvertCard : public kittest::StoreHolder, public cqtest::EngineTest {
  protected:
    void SetUp() override {
        engine.prefs = &prefs;
        engine.input.screenSize = {1080, 1920};
        engine::UiSystem::Of(engine);
        engine::sdk::DesktopSdkOptions options{dir + "/events.jsonl", false};
        options.adverts = engine::sdk::DesktopAdvertsMode::Screen;
        std::string error;
        auto backends = engine::sdk::MakeDesktopSdk(options, engine.time, &error);
        ASSERT_TRUE(backends) << error;
        mediation = static_cast<DesktopAdverts*>(backends->adverts.get());
        engine.AddModule<engine::sdk::SdkServices>(std::move(*backends));
        // Bound after the services module is added and before the managers are instantiated, so
        // they start with the services in place.
        binding = std::make_unique<Kite::ServicesBinding>(engine);
        engine::SceneBuilder::InstantiatePrefab(engine, "kit/kite_managers");
        ads = AdsController::Instance().Get();
        ASSERT_NE(ads, nullptr);
        focus = Make("Focus")->AddComponent<FocusJournal>();

        // The game's own button, where the card will be.
        engine::GameObject* canvas = Make("GameCanvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>()->sortOrder = 100;
        engine::GameObject* button = Make("Play", canvas->transform);
        // Later taps at 540, 960 hit the middle of the 1080 by 1920 screen, which this button
        // covers when no card is up.
        button->AddComponent<engine::RectTransform>()->sizeDelta = {600, 300};
        button->AddComponent<engine::Image>();
        button->AddComponent<engine::Button>()->onClick.AddListener([this] { ++gameClicks; });
        engine.RunSeconds(0.6f);  // the units fill
    }
    void TearDown() override {
        binding.reset();
        std::filesystem::remove_all(dir);
    }

    void RequestRewarded() {
        ads->ShowRewarded(
            "SkipLevel", [this] { outcomes.push_back("success"); },
            [this] { outcomes.push_back("hidden"); }, [this] { outcomes.push_back("failed"); });
        // The card comes up during this step, not inside ShowRewarded.
        engine.Step();
    }
    std::string TextOf(const char* path) const {
        engine::GameObject* object = engine.Find(path);
        // A missing object reads as "(none)", so a wrong path fails the comparison with a readable
        // value.
        return object != nullptr ? object->GetComponent<engine::Text>()->text : "(none)";
    }
    bool CardUp() const {
        // An overlay that was never created and one that is inactive both count as down.
        engine::GameObject* overlay = engine.Find("AdvertOverlay");
        return overlay != nullptr && overlay->ActiveInHierarchy();
    }

    std::string dir = cqtest::MakeTempDir("ads_card");
    std::unique_ptr<Kite::ServicesBinding> binding;
    DesktopAdverts* mediation = nullptr;
    AdsController* ads = nullptr;
    FocusJournal* focus = nullptr;
    cqtest::Player player{engine};
    int gameClicks = 0;
    Strings outcomes;
};

TEST_F(AdvertCard, ARewardedAdvertWatchedToTheEndGrantsOnceAndCloses) {
    RequestRewarded();
    ASSERT_TRUE(CardUp());
    EXPECT_EQ(TextOf("AdvertOverlay/Card/Title"), "Rewarded advert");
    EXPECT_EQ(TextOf("AdvertOverlay/Card/Unit"), ads->RewardedAd()->UnitId);
    EXPECT_EQ(TextOf("AdvertOverlay/Card/Countdown"), "Reward in 10 s");
    EXPECT_EQ(focus->changes, (std::vector<bool>{false})) << "the advert took the focus";
    EXPECT_EQ(engine.time.timeScale, 0) << "the game waits under the advert";

    // Everything under the card is out of reach.
    engine.input.QueueTap({540, 960}, 0);
    engine.Step();
    EXPECT_EQ(gameClicks, 0);

    const float gameTime = engine.time.time;
    // RunSeconds counts real seconds here, as the time scale is 0. After 9.5 of the 10 seconds
    // nothing is granted; the further 0.6 makes 10.1 and passes the end.
    engine.RunSeconds(9.5f);
    EXPECT_TRUE(outcomes.empty());
    EXPECT_EQ(engine.time.time, gameTime) << "game time stands still";
    engine.RunSeconds(0.6f);
    EXPECT_EQ(outcomes, (Strings{"success"})) << "the reward comes as the countdown ends";
    EXPECT_EQ(TextOf("AdvertOverlay/Card/Countdown"), "Reward granted");
    ASSERT_TRUE(CardUp()) << "the card waits to be closed";

    ASSERT_TRUE(player.Tap("AdvertOverlay/Card/Close"));
    engine.RunSeconds(1);
    EXPECT_FALSE(CardUp());
    EXPECT_EQ(outcomes, (Strings{"success"})) << "closing a watched advert runs nothing more";
    EXPECT_EQ(focus->changes, (std::vector<bool>{false, true}));
    EXPECT_EQ(engine.time.timeScale, 1);
    EXPECT_FALSE(InterTimer::ShowInter()) << "the reward's cooldown began on coming back";

    engine.input.QueueTap({540, 960}, 0);
    engine.Step();
    // The same tap was swallowed while the card was up, so a count of one also shows that it was
    // not kept and delivered later.
    EXPECT_EQ(gameClicks, 1) << "the game's button works again";
}

TEST_F(AdvertCard, ClosedEarlyItIsHiddenWithoutAReward) {
    engine.time.timeScale = 0.5f;  // slow motion is given back as it was
    RequestRewarded();
    engine.RunSeconds(3);
    // Three real seconds off ten leave seven. Counted in game time, the text would still say ten.
    EXPECT_EQ(TextOf("AdvertOverlay/Card/Countdown"), "Reward in 7 s");
    EXPECT_EQ(TextOf("AdvertOverlay/Card/Close/Label"), "Close (no reward)");
    ASSERT_TRUE(player.Tap("AdvertOverlay/Card/Close"));
    // Twelve seconds is longer than the whole countdown, so one that kept running after the close
    // would add a "success" here.
    engine.RunSeconds(12);
    EXPECT_EQ(outcomes, (Strings{"hidden"}));
    EXPECT_FALSE(CardUp());
    EXPECT_EQ(engine.time.timeScale, 0.5f);
}

TEST_F(AdvertCard, AnInterstitialCardClosesAndThePacingGoesOn) {
    ads->ShowInterstitial("Restart");
    engine.Step();
    ASSERT_TRUE(CardUp());
    EXPECT_EQ(TextOf("AdvertOverlay/Card/Title"), "Interstitial advert");
    EXPECT_FALSE(InterTimer::ShowInter()) << "the cooldown starts as it opens";
    ASSERT_TRUE(player.Tap("AdvertOverlay/Card/Close"));
    engine.Step();
    EXPECT_FALSE(CardUp());
    EXPECT_EQ(focus->changes, (std::vector<bool>{false, true}));
    // The first cooldown is 30 game seconds and game time stood still under the card, so 32
    // seconds after the close are enough to pass it.
    engine.RunSeconds(32);
    EXPECT_TRUE(InterTimer::ShowInter());
}

TEST_F(AdvertCard, FramesWithAdvertsLoadedAndNoneOnScreenAllocateNothing) {
    RequestRewarded();
    // Closing early is enough here: what matters is that the unit goes through hide and reload
    // before the count begins.
    ASSERT_TRUE(player.Tap("AdvertOverlay/Card/Close"));
    engine.RunSeconds(2);  // hidden, reloaded, filled
    ASSERT_TRUE(ads->RewardedAd()->IsReady());
    // Counting starts with this object, so it is created after the reload and the readiness check
    // to leave their allocations out. The 120 frames that follow must add none.
    cqtest::CountAllocations count;
    engine.Step(120);
    EXPECT_EQ(count.Count(), 0);
}

}  // namespace
