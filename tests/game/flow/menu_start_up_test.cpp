// The game's launch into its menu: the splash, the start-up loading with its bar and
// caption over the garage backdrop, the menu's cash and its buttons, played from the first
// scene through pointer input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/application_info.h"
#include "engine/ui/image.h"
#include "game/flow/coming_soon_toast.h"
#include "kit/data/ads_prefs.h"
#include "tests/game/flow/menu_fixture.h"

namespace {

using menutest::MenuTest;

// Every expected moment is worked out from the loading screen's own loadingTime and from the clock
// read just after the splash, so the test follows the loading time if that is retuned. The store
// is filled before the start so that the values are in place when the game comes up.
TEST_F(MenuTest, TheLoadingCoversTheMenuLoadsTheGarageHalfwayThenShowsThePlayScreen) {
    prefs.SetInt("GameCash", 1234567);
    prefs.SetInt("CurrentClassicMissionNo", 2);  // a new player is met by the garage instead
    ASSERT_TRUE(StartAtTheSplash());
    game::UiLoading* loading = game::UiLoading::Instance.Get();
    const float started = engine.time.time;
    EXPECT_TRUE(WidgetShown("LoadingScreen"));
    EXPECT_FALSE(WidgetShown("TopBar")) << "nothing of the menu under the loading screen";
    EXPECT_EQ(TextOf("VersionText"), "VERSION : " + std::string(engine::Application::Version()));

    // The two checks bracket the halfway point by 0.1 s on each side: with a loading time of 4 s
    // they would look at 1.9 s and at 2.1 s. A load that comes early fails the first, one that
    // comes late fails the second.
    const float half = loading->loadingTime * 0.5f;
    engine.RunSeconds(half - 0.1f);
    EXPECT_FALSE(IsLoaded("garage")) << "the backdrop loads at half the loading time";
    const float fill = loading->loadingBar->FillAmount();
    EXPECT_GT(fill, 0.0f);
    EXPECT_LT(fill, 1.0f);
    engine.RunSeconds(0.2f);
    EXPECT_TRUE(IsLoaded("garage"));

    ASSERT_TRUE(player.RunUntil([&] { return !loading->IsLoading(); }, 10, "a full bar"));
    // The wait can end only on a frame boundary, so the measured time may run slightly past
    // loadingTime; the tolerance takes that up.
    EXPECT_NEAR(engine.time.time - started, loading->loadingTime, 0.05f);
    EXPECT_FLOAT_EQ(loading->loadingBar->FillAmount(), 1.0f);
    EXPECT_FALSE(WidgetShown("LoadingScreen"));
    EXPECT_TRUE(WidgetShown("ModePanel"));
    EXPECT_TRUE(WidgetShown("TopBar"));
    EXPECT_EQ(TextOf("CashText"), "1,234,567");
    EXPECT_TRUE(engine.Find("MainSceneThings") != nullptr) << "the dressing is shown again";
    // An exact count, so an event sent again on later frames with a full bar would fail here as
    // well as a missing one.
    EXPECT_EQ(log.Count("->Design: loading_complete"), 1);
}

TEST_F(MenuTest, TheCaptionCountsItsDotsEveryHalfSecondUntilTheBarIsFull) {
    ASSERT_TRUE(StartAtTheSplash());
    game::UiLoading* loading = game::UiLoading::Instance.Get();
    const std::vector<std::string> cycle = {"LOADING", "LOADING.", "LOADING..", "LOADING..."};
    // Sampled a quarter of a step into each half second, over more than one cycle.
    engine.RunSeconds(0.25f);
    // The captions are read at 0.25, 0.75, 1.25, 1.75 and 2.25 s; the fifth read has step 4, and 4
    // % 4 is 0, so it expects the bare LOADING again. If the bar fills sooner the loop stops
    // early, and fewer captions are compared.
    for (int step = 0; step < 5 && loading->IsLoading(); ++step) {
        EXPECT_EQ(TextOf("LoadingText"), cycle[step % 4]) << "at step " << step;
        engine.RunSeconds(0.5f);
    }
    ASSERT_TRUE(player.RunUntil([&] { return !loading->IsLoading(); }, 10, "a full bar"));
    // The screen is gone; its caption no longer changes.
    engine::GameObject* caption = engine.Find("MenuCanvas/Loading/LoadingScreen/LoadingText");
    EXPECT_EQ(caption, nullptr) << "the caption went with its screen";
}

// Buttons whose screens come later answer their tap with the coming-soon note.
struct SoonButton {
    // Becomes the last part of the test's name, so it has to be unique among the cases and made of
    // letters and digits.
    const char* name;
    const char* button;
    const char* note;
    const char* event;  // the design event of the tap, or nullptr
    // Has to stay the last field: the rows are filled by position, and those that leave it out get
    // 2.
    int reached = 2;    // "CurrentClassicMissionNo": the menu from 2, the race at 5, the bonus
                        // at 10
};

class MenuSoonButtons : public MenuTest, public ::testing::WithParamInterface<SoonButton> {};

TEST_P(MenuSoonButtons, SayWhatIsComing) {
    const SoonButton& c = GetParam();
    // Stored ahead of Launch, so the game starts with this progress instead of having it change
    // underneath a menu already built.
    prefs.SetInt("CurrentClassicMissionNo", c.reached);
    ASSERT_TRUE(Launch());
    ASSERT_TRUE(TapWhenReady(c.button));
    // The note is polled for, so it need not be up on the very frame of the tap.
    ASSERT_TRUE(
        player.RunUntil([&] { return WidgetShown("ComingSoonNote"); }, 2, "the coming-soon note"));
    EXPECT_EQ(TextOf("ComingSoonText"), c.note);
    if (c.event != nullptr) {
        EXPECT_EQ(log.Count(std::string("->Design: ") + c.event), 1);
    }
    // Counted from the moment the note was seen, not from the tap, so a slow appearance does not
    // eat into the time it has to vanish.
    engine.RunSeconds(1.6f);
    EXPECT_FALSE(WidgetShown("ComingSoonNote")) << "the note goes by itself";
    EXPECT_TRUE(WidgetShown("ModePanel")) << "the play screen stays";
}

// Shop and CashShortcut expect the same note and event, because the cash counter is a second way
// to the shop. Race and Bonus raise the stored mission number to 5 and 10, and their nullptr skips
// the event check.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuSoonButtons,
    ::testing::Values(SoonButton{"Shop", "ShopButton", "SHOP COMING SOON", "OpenShop"},
                      SoonButton{"CashShortcut", "CashCounter", "SHOP COMING SOON", "OpenShop"},
                      SoonButton{"RemoveAds", "NoAdsButton", "REMOVE ADS COMING SOON",
                                 "OpenNoAdsBundles"},
                      SoonButton{"Race", "RaceCard", "RACE COMING SOON", nullptr, 5},
                      SoonButton{"Bonus", "BonusCard", "BONUS LEVEL COMING SOON", nullptr, 10}),
    [](const ::testing::TestParamInfo<SoonButton>& info) { return std::string(info.param.name); });

TEST_F(MenuTest, TheSettingsPanelOpensAndClosesFromItsButtons) {
    ASSERT_TRUE(LaunchToTheMenu());
    EXPECT_FALSE(WidgetShown("SettingsPanel"));
    // The panel is checked straight after each tap with no extra frames run, so an opening or
    // closing that was delayed would fail here.
    ASSERT_TRUE(TapWhenReady("SettingsButton"));
    EXPECT_TRUE(WidgetShown("SettingsPanel"));
    EXPECT_TRUE(WidgetShown("MoreGamesButton"));
    ASSERT_TRUE(TapWhenReady("CloseButton"));
    EXPECT_FALSE(WidgetShown("SettingsPanel"));
}

TEST_F(MenuTest, TheRemoveAdsOfferIsShownOnlyUntilAdvertsAreRemoved) {
    ASSERT_TRUE(LaunchToTheMenu());
    EXPECT_TRUE(WidgetShown("NoAdsButton"));
    // The purchase is stored before the menu is told, so PurchasedNoAd finds the new value if it
    // looks it up.
    Game::Scripts::Data::AdsPrefs::SetNoAdsPurchased(true);
    menu->PurchasedNoAd();
    EXPECT_FALSE(WidgetShown("NoAdsButton"));
}

TEST_F(MenuTest, ANotificationIsKeptOnceAndClosingTheShopClearsItsMark) {
    ASSERT_TRUE(LaunchToTheMenu());
    EXPECT_FALSE(WidgetShown("ShopNotify"));
    menu->AddNotification("Shop", "x");
    // The same pair a second time must leave a single entry in the shop's list.
    menu->AddNotification("Shop", "x");
    menu->AddNotification("Garage", "truck");
    // A screen name other than the two with marks checked here; its entry must not end up in the
    // shop's list.
    menu->AddNotification("Elsewhere", "y");
    EXPECT_EQ(menu->_shopNotifications, std::vector<std::string>{"x"});
    EXPECT_TRUE(WidgetShown("ShopNotify"));
    EXPECT_TRUE(WidgetShown("GarageNotify"));
    // The shop was never opened in this test: closing alone has to empty the list and hide the
    // mark.
    menu->CloseShop();
    EXPECT_TRUE(menu->_shopNotifications.empty());
    EXPECT_FALSE(WidgetShown("ShopNotify"));
    EXPECT_TRUE(WidgetShown("GarageNotify")) << "only the shop's list was closed";
    menu->FreeNotifications("Garage");
    EXPECT_FALSE(WidgetShown("GarageNotify"));
}

}  // namespace
