// Advert buttons set up in data (AdsTrigger), tapped through the real pointer input.
#include <gtest/gtest.h>

#include <map>

#include "ads_fixture.h"
#include "engine/core/log.h"
#include "engine/core/type_of.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "kit/ads/ads_trigger.h"
#include "support/player.h"

namespace {

using namespace adstest;
using Game::Scripts::Ads::AdsTrigger;
using Outcome = TestAdverts::ShowOutcome;

// A screen with one advert button whose lists switch on the probe objects "watched",
// "skipped" and "failed".
class TriggerScreen {
  public:
    explicit TriggerScreen(engine::Engine& engine) : _engine(engine) {
        engine::UiSystem::Of(engine);
        // A fixed size, set before the canvas exists, gives the tap the same layout on any
        // machine.
        engine.input.screenSize = {1080, 1920};
        engine::GameObject* canvas = engine.CreateGameObject("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        // The probes start switched off, so an active one later means that its list ran.
        for (const char* name : {"watched", "skipped", "failed"}) {
            _probes[name] = engine.CreateGameObject(name);
            _probes[name]->SetActive(false);
        }
        button = engine.CreateGameObject("AdButton", canvas->transform);
        // Inactive until Wire has finished. On an active object the trigger would wake as soon as
        // it was added, before its fields were loaded.
        button->SetActive(false);
        button->AddComponent<engine::RectTransform>()->sizeDelta = {400, 160};
        button->AddComponent<engine::Image>();
        button->AddComponent<engine::Button>();
    }

    // The trigger with FIELDS as scene data gives them, awake.
    AdsTrigger* Wire(engine::Json fields) {
        auto* trigger = button->AddComponent<AdsTrigger>();
        const std::pair<const char*, const char*> lists[] = {{"_onSuccessfulWatch", "watched"},
                                                             {"_onSkippedWatch", "skipped"},
                                                             {"_onFailedToLoad", "failed"}};
        // Gives each list one call, SetActive(true) on the probe paired with it, written as the
        // JSON a scene would hold.
        for (const auto& [list, probe] : lists)
            fields[list] = engine::Json::array({{{"target", probe},
                                                 {"component", "GameObject"},
                                                 {"method", "SetActive"},
                                                 {"arg", true}}});
        engine::LoadContext context;
        context.component = trigger;
        engine::LoadFields(engine::TypeOf<AdsTrigger>(), trigger, fields, context, "");
        EXPECT_FALSE(context.HasErrors()) << context.Errors().front();
        // Loading the fields leaves targets as names. Each fixup is then handed the probe with
        // that name, and an empty string back means the target was accepted.
        for (auto& fixup : context.Fixups())
            EXPECT_EQ(fixup.apply(_probes.at(fixup.targetId)), "");
        // Has to come last: this wakes the trigger, with its fields and targets already in place.
        button->SetActive(true);
        return trigger;
    }

    // The probes switched on, in watched, skipped, failed order.
    Strings Raised() const {
        // Walks the names in a fixed order, so the result does not depend on which list ran first.
        Strings raised;
        for (const char* name : {"watched", "skipped", "failed"})
            if (_probes.at(name)->ActiveSelf())
                raised.push_back(name);
        return raised;
    }
    bool Interactable() const { return button->GetComponent<engine::Button>()->interactable; }

    engine::GameObject* button = nullptr;

  private:
    engine::Engine& _engine;
    std::map<std::string, engine::GameObject*> _probes;
};

// One row of the rewarded table: the trigger's loop setting, how the SDK behaves, and what the
// screen must show afterwards.
struct TriggerCase {
    const char* name;
    // Decides whether the button can be used again: a watched advert leaves it interactable with
    // true and switched off with false.
    bool loop;
    TestAdverts::Fill fill;
    Outcome outcome;
    Strings raised;
    bool interactableAfter;
};

class RewardedTrigger : public AdsTest, public ::testing::WithParamInterface<TriggerCase> {
  protected:
    // Sets the case's behaviour in the fixture's hook because the units have already been
    // requested by the time a test body runs.
    void Script() override {
        Mediation().rewardedFill = GetParam().fill;
        Mediation().showOutcome = GetParam().outcome;
    }
};

// Taps the button, looks at it while the advert is open, closes the advert by hand as the case
// demands, and then checks which list ran and whether the button came back.
TEST_P(RewardedTrigger, WaitsSwitchedOffThenRaisesTheOutcomesList) {
    const TriggerCase& c = GetParam();
    TriggerScreen screen(engine);
    screen.Wire({{"_placement", "RV_Shop"}, {"_triggerType", "Rewarded"}, {"_loop", c.loop}});
    engine.Step();
    Mediation().showOutcome = Outcome::StaysOpen;  // hold it on screen to look at the button
    if (c.fill == TestAdverts::Fill::NoFill)
        Mediation().showOutcome = c.outcome;
    engine::LogCapture log;
    cqtest::Player player(engine);
    ASSERT_TRUE(player.Tap("Canvas/AdButton"));
    EXPECT_TRUE(log.Contains("[ADS] Recieved intent to show 'Rewarded' ad on 'RV_Shop'."));
    EXPECT_EQ(ads->LastRewardedPlacement(), "RV_Shop");
    // Skipped in the NoFill case, where no advert opens and the result comes from the failed load
    // instead. Otherwise Close gets true for Watched and false for ClosedEarly, which leads to
    // "watched" or "skipped".
    if (Mediation().Showing()) {
        EXPECT_FALSE(screen.Interactable()) << "switched off while the advert is up";
        Mediation().Close(c.outcome == Outcome::Watched);
    }
    // Gives the outcome time to reach the lists and the button's state, including the case where
    // no advert arrives.
    engine.RunSeconds(1);
    EXPECT_EQ(screen.Raised(), c.raised);
    EXPECT_EQ(screen.Interactable(), c.interactableAfter);
}

// The NoFill row keeps Outcome::Watched on purpose: with no advert to show, that outcome must not
// matter and "failed" is raised.
INSTANTIATE_TEST_SUITE_P(
    Ads, RewardedTrigger,
    ::testing::Values(
        TriggerCase{"Watched", true, TestAdverts::Fill::Fills, Outcome::Watched, {"watched"}, true},
        TriggerCase{
            "WatchedNoLoop", false, TestAdverts::Fill::Fills, Outcome::Watched, {"watched"}, false},
        TriggerCase{
            "Skipped", true, TestAdverts::Fill::Fills, Outcome::ClosedEarly, {"skipped"}, true},
        TriggerCase{"SkippedNoLoop",
                    false,
                    TestAdverts::Fill::Fills,
                    Outcome::ClosedEarly,
                    {"skipped"},
                    false},
        TriggerCase{"NoFill", true, TestAdverts::Fill::NoFill, Outcome::Watched, {"failed"}, true}),
    [](const ::testing::TestParamInfo<TriggerCase>& info) { return info.param.name; });

// For an interstitial the success list means that the request was made, not that an advert was
// seen, so game code must not treat it as proof of a view.
TEST_F(AdsTest, AnInterstitialTriggerSaysWatchedAtOnceEvenWhenPacingRefuses) {
    TriggerScreen screen(engine);
    screen.Wire({{"_placement", "Shop"}, {"_triggerType", "Intersitional"}});
    engine.Step();
    ASSERT_TRUE(InterstitialShows());  // the cooldown is running now
    // Taken after the first show, so an unchanged count proves that the tap led to no further SDK
    // call.
    const long shown = Calls("ShowInterstitial");
    engine::LogCapture log;
    cqtest::Player player(engine);
    ASSERT_TRUE(player.Tap("Canvas/AdButton"));
    // The test runs no frame of its own after the tap, and the button is never held back as it is
    // for a rewarded advert.
    EXPECT_EQ(screen.Raised(), (Strings{"watched"}));
    EXPECT_EQ(Calls("ShowInterstitial"), shown) << "refused by the cooldown";
    EXPECT_TRUE(log.Contains("[ADS] Recieved intent to show 'Intersitional' ad on 'Shop'."));
    EXPECT_TRUE(screen.Interactable());
}

// A plain KitTest has no AdsController, which stands for a tap that comes before the adverts have
// started.
class TriggerWithoutAdverts : public kittest::KitTest {};

// The tap is dropped completely: not even the failed list runs, the button stays usable and no
// request is logged. The second of running time would expose an outcome that arrives late.
TEST_F(TriggerWithoutAdverts, AClickBeforeTheSdkStartedIsIgnored) {
    TriggerScreen screen(engine);
    screen.Wire({{"_placement", "RV_Shop"}, {"_triggerType", "Rewarded"}});
    engine.Step();
    engine::LogCapture log;
    cqtest::Player player(engine);
    ASSERT_TRUE(player.Tap("Canvas/AdButton"));
    engine.RunSeconds(1);
    EXPECT_TRUE(screen.Raised().empty());
    EXPECT_TRUE(screen.Interactable());
    EXPECT_FALSE(log.Contains("[ADS]"));
}

// The error is expected straight after AddComponent, with no frame run, so the check for a Button
// belongs to the trigger's waking.
TEST_F(TriggerWithoutAdverts, ATriggerWithoutAButtonSaysSo) {
    engine::LogCapture log;
    Make("Lonely")->AddComponent<AdsTrigger>();
    EXPECT_TRUE(log.ContainsError("AdsTrigger on 'Lonely' needs a Button on the same object"));
}

}  // namespace
