// The main menu: start-up, cash, settings, shop and the notification marks. Scene moves
// are in ui_manager_moves.cpp, the level results in ui_manager_results.cpp.
#include "game/flow/ui_manager.h"

#include <algorithm>
#include <chrono>

#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/type_of.h"
#include "engine/platform/open_url.h"
#include "engine/tween/tween_animation.h"
#include "game/data/game_data_manager.h"
#include "game/data/game_run.h"
#include "game/economy/garage_controller.h"
#include "game/economy/ui_level_complete.h"
#include "game/economy/ui_level_fail.h"
#include "game/economy/ui_shop.h"
#include "game/flow/coming_soon_toast.h"
#include "game/flow/game_manager.h"
#include "game/flow/ui_loading.h"
#include "game/modes/ui_mode_selection.h"
#include "kit/analytics/analytics_manager.h"
#include "kit/data/ads_prefs.h"

namespace game {
namespace {

using Game::Scripts::Analytics::AnalyticsManager;

// Runs the main menu around one live UiManager. Awake claims Instance and hooks up the cash
// display; Start hides the menu's parts and hands two callbacks to the loading screen; when the
// bar is full, OpenGarageOrMenu chooses between the garage welcome and the normal menu. The shop
// handlers go to the linked shop or fall back to the coming-soon note. Two notification lists, for
// the types "Shop" and "Garage", decide whether their marks show: adding and freeing update one
// mark at once, and CheckNotification redraws both from the lists.
const bool kResetHooked = GameRun::AddResetHook([] { UiManager::Instance = nullptr; });

// Taken while the program starts (static initialisation), for the start-up figure.
const std::chrono::steady_clock::time_point kLaunch = std::chrono::steady_clock::now();

void Show(const engine::Ref<engine::GameObject>& object, bool value) {
    if (engine::GameObject* shown = object.Get())
        shown->SetActive(value);
}

}  // namespace

void UiManager::Awake() {
    // An existing menu is neither replaced nor is the later copy destroyed; the copy stays in its
    // scene, and its Start and OnDestroy return early because it does not hold Instance.
    if (!Instance)
        Instance = this;
    // The callback captures this, so only the menu that holds Instance registers it, and OnDestroy
    // has to take it out again.
    if (Instance.Get() == this)
        GameDataManager::SetCashDisplay([this](int value) { SetCashAmount(value); });
}

void UiManager::OnDestroy() {
    // A copy that never held Instance must not unhook the cash display that the live menu
    // registered.
    if (Instance.Get() != this)
        return;
    Instance = nullptr;
    GameDataManager::SetCashDisplay(nullptr);
}

void UiManager::Start() {
    if (Instance.Get() != this)
        return;  // a second main scene's menu: the first one runs the game
    // The start-up figure: how long a player waits from launch to the menu's first frame.
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - kLaunch);
    Debug::Log(engine::Format("main menu's first frame {0} ms after start", waited.count()));
    // The lists are registered as fields in Reflect, so they may hold entries before any
    // AddNotification call; the marks are matched to them here.
    CheckNotification();
    PurchasedNoAd();
    // The dressing and the top bar stay hidden until OpenGarageOrMenu, which shows both on the way
    // to the normal menu and keeps the top bar hidden for the welcome.
    ShowDressing(false);
    ShowTopBar(false);
    auto loadBackdrop = [] { GameDataManager::LoadGarageScene(true); };
    auto showMenu = [this] {
        AnalyticsManager::TrackDesignEvent("loading_complete");
        OpenGarageOrMenu();
    };
    UiLoading* loading = UiLoading::Instance.Get();
    if (loading == nullptr) {
        Debug::LogError(
            "UiManager: the main scene has no UiLoading; the menu opens without its start-up "
            "loading. Add the loading screen to the main scene");
        // Without a loading screen the two steps run back to back, in the same order as the timed
        // route: backdrop first, then menu.
        loadBackdrop();
        showMenu();
        return;
    }
    // The callbacks run later, from the loading screen's tweens. showMenu captures this, so the
    // menu has to be alive when the bar fills.
    loading->StartLoading(loadBackdrop, showMenu);
}

void UiManager::OpenGarageOrMenu() {
    // A current mission number of 1 takes the welcome, 2 goes to the menu. If there is no
    // GarageController, an early player falls through to the normal menu instead of being left
    // with no screen.
    if (GameDataManager::CurrentClassicMissionNo() < 2) {
        if (GarageController* garage = GarageController::Instance.Get()) {
            // The welcome has the screen to itself: the play screen and the top bar (shown
            // for a result's cash) would offer the garage and the shop in the middle of it.
            ShowTopBar(false);
            if (UIModeSelection* modes = _uiModeSelection.Get())
                modes->EnableModeSelection(false);
            garage->Init();
            return;
        }
    }
    ShowDressing(true);
    ShowMainCanvas();
}

UIShop* UiManager::UiShop() const {
    return _uiShop.Get();
}

void UiManager::SetUiShop(UIShop* shop) {
    _uiShop = shop;
}

// Reached through the hook set in Awake. It only writes the label; the menu keeps no balance of
// its own.
void UiManager::SetCashAmount(int value) {
    if (engine::Text* cash = _mainCashText.Get())
        cash->text = engine::FormatGrouped(value);
}

void UiManager::ShowMainCanvas() {
    ShowTopBar(true);
    if (UIModeSelection* modes = _uiModeSelection.Get()) {
        modes->EnableModeSelection(true);
        engine::TweenAnimation::PlayOn(modes->gameObject, "ModeUIAnimTween");
    }
    CheckNotification();
}

void UiManager::OnSetting(bool value) {
    Show(_setting, value);
}

void UiManager::OnMoreGames() {
    engine::OpenURL(moreGamesUrl);
}

void UiManager::OpenShop() {
    AnalyticsManager::TrackDesignEvent("OpenShop");
    // The shop may be unset, and SetUiShop can supply it later, so the link is read afresh on each
    // call.
    if (UIShop* shop = _uiShop.Get())
        shop->OpenShop("SlideComplete");
    else
        ShowComingSoon("SHOP");
}

void UiManager::OpenShopCash() {
    // This is the same event that OpenShop sends, so the reports do not tell the two entries
    // apart; only the string passed to the shop differs.
    AnalyticsManager::TrackDesignEvent("OpenShop");
    if (UIShop* shop = _uiShop.Get())
        shop->OpenShop("SlideToCash");
    else
        ShowComingSoon("SHOP");
}

void UiManager::OpenNoAdsBundles() {
    AnalyticsManager::TrackDesignEvent("OpenNoAdsBundles");
    if (UIShop* shop = _uiShop.Get())
        shop->OpenNoAdsBundles();
    else
        ShowComingSoon("REMOVE ADS");
}

// Does not touch the shop's own screen. It reports the closing and treats the shop's notifications
// as seen, which empties their list and hides the mark.
void UiManager::CloseShop() {
    AnalyticsManager::TrackDesignEvent("CloseShop");
    FreeNotifications("Shop");
}

// Reads the stored purchase state instead of assuming a purchase, so the same method serves Start,
// where the button may have to show, and a call by name through Reflect.
void UiManager::PurchasedNoAd() {
    if (engine::GameObject* button = _noAdButton.Get())
        button->SetActive(!Game::Scripts::Data::AdsPrefs::NoAdsPurchased());
}

void UiManager::ShowComingSoon(const std::string& what) {
    if (ComingSoonToast* toast = _comingSoon.Get())
        toast->Show(what);
    else
        Debug::LogError("UiManager: " + what +
                        " is not in the game yet, and the menu has no "
                        "_comingSoon note to say so; set it in the main scene");
}

// Returns a pointer into this menu's own members, so callers must not delete it or keep it longer
// than the menu. The match is exact and case-sensitive: "shop" gives null, which callers ignore. A
// new type needs a branch both here and in MarkOf.
std::vector<std::string>* UiManager::NotificationsOf(const std::string& type) {
    if (type == "Shop")
        return &_shopNotifications;
    if (type == "Garage")
        return &_garageNotifications;
    return nullptr;
}

// Null means either an unknown type or an icon that is not set; callers skip the mark in both
// cases.
engine::GameObject* UiManager::MarkOf(const std::string& type) const {
    if (type == "Shop")
        return _shopNotifyIcon.Get();
    if (type == "Garage")
        return _garageNotifyIcon.Get();
    return nullptr;
}

void UiManager::AddNotification(const std::string& type, const std::string& notify) {
    std::vector<std::string>* list = NotificationsOf(type);
    if (list == nullptr)
        return;
    // A text already in the list is not added again, so raising the same notification twice leaves
    // one entry.
    if (std::find(list->begin(), list->end(), notify) == list->end())
        list->push_back(notify);
    if (engine::GameObject* mark = MarkOf(type))
        mark->SetActive(!list->empty());
}

void UiManager::FreeNotifications(const std::string& type) {
    std::vector<std::string>* list = NotificationsOf(type);
    if (list == nullptr)
        return;
    // Notifications are not removed singly: the whole type is cleared, so its mark can go off
    // without looking at the list.
    list->clear();
    if (engine::GameObject* mark = MarkOf(type))
        mark->SetActive(false);
}

void UiManager::CheckNotification() {
    Show(_shopNotifyIcon, !_shopNotifications.empty());
    Show(_garageNotifyIcon, !_garageNotifications.empty());
}

void UiManager::ShowDressing(bool value) {
    if (GameManager* manager = GameManager::Instance.Get())
        manager->EnableMainSceneThings(value);
}

void UiManager::ShowTopBar(bool value) {
    Show(_topBar, value);
}

void UiManager::Reflect(engine::Reflector<UiManager>& r) {
    // The registered names are strings of their own. Renaming a C++ member does not change them,
    // and whatever looks a member up by name depends on the string staying the same.
    r.Field("_uiLevelComplete", &UiManager::_uiLevelComplete)
        .Field("_uiLevelFail", &UiManager::_uiLevelFail)
        .Field("_uiModeSelection", &UiManager::_uiModeSelection)
        .Field("_uiShop", &UiManager::_uiShop)
        .Field("_mainCashText", &UiManager::_mainCashText)
        .Field("_setting", &UiManager::_setting)
        .Field("_noAdButton", &UiManager::_noAdButton)
        .Field("_shopNotifyIcon", &UiManager::_shopNotifyIcon)
        .Field("_garageNotifyIcon", &UiManager::_garageNotifyIcon)
        .Field("_shopNotifications", &UiManager::_shopNotifications)
        .Field("_garageNotifications", &UiManager::_garageNotifications)
        .Field("_topBar", &UiManager::_topBar)
        .Field("_comingSoon", &UiManager::_comingSoon)
        .Field("moreGamesUrl", &UiManager::moreGamesUrl)
        .Method("ShowMainCanvas", &UiManager::ShowMainCanvas)
        .Method("OnSetting", &UiManager::OnSetting)
        .Method("OnMoreGames", &UiManager::OnMoreGames)
        .Method("OnGarage", &UiManager::OnGarage)
        .Method("OnGarageExit", &UiManager::OnGarageExit)
        .Method("OpenShop", &UiManager::OpenShop)
        .Method("OpenShopCash", &UiManager::OpenShopCash)
        .Method("OpenNoAdsBundles", &UiManager::OpenNoAdsBundles)
        .Method("CloseShop", &UiManager::CloseShop)
        .Method("PurchasedNoAd", &UiManager::PurchasedNoAd)
        .Method("GotoMainAfterLevelCompleteScreen", &UiManager::GotoMainAfterLevelCompleteScreen)
        .Method("StartClassicMission", &UiManager::StartClassicMission)
        .Method("GoToBonusLevel", &UiManager::GoToBonusLevel)
        .Method("GoToPvPLevel", &UiManager::GoToPvPLevel)
        .Check(&UiManager::Validate)
        .CheckLinks(&UiManager::ValidateLinks);
}

void UiManager::Validate(const UiManager& menu, engine::FieldProblems& problems) {
    std::string reason;
    // The check explains a refusal through reason, which is joined to the problem text below.
    if (!engine::IsOpenableUrl(menu.moreGamesUrl, &reason))
        problems.Add("moreGamesUrl",
                     "the more-games page must be an http or https address: " + reason);
}

// Links not listed here, such as _topBar, _noAdButton and the notification icons, may stay empty:
// the code that uses them skips the missing object.
void UiManager::ValidateLinks(const UiManager& menu, engine::FieldProblems& problems) {
    // The screens every level's end and the menu's start need; the shop comes later.
    if (!menu._uiLevelComplete)
        problems.Add("_uiLevelComplete", "set the level-complete screen");
    if (!menu._uiLevelFail)
        problems.Add("_uiLevelFail", "set the level-fail screen");
    if (!menu._uiModeSelection)
        problems.Add("_uiModeSelection", "set the mode selection (the menu's play screen)");
    if (!menu._mainCashText)
        problems.Add("_mainCashText", "set the text of the cash balance");
    if (!menu._setting)
        problems.Add("_setting", "set the settings panel");
}

}  // namespace game

CQ_REGISTER_COMPONENT(game::UiManager)
