// The settings panel's handlers and the build's web page addresses.
#include "game/presentation/ui_settings_scripts.h"

#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/type_of.h"
#include "engine/data/asset_name_check.h"
#include "engine/data/resources.h"
#include "engine/prefs/player_prefs.h"
#include "game/data/game_run.h"
#include "game/presentation/web_pages.h"

namespace game {

namespace {

// Runs the settings panel: taps show or hide objects, flip two saved switches and open two web
// pages. Awake tries the build's page settings once and either replaces the default addresses or
// sets _pagesRefused, which OpenPage checks before opening anything, so the load has to come
// before the first tap. The sound and haptic taps go through ToggleOnIsOne to the player
// preferences, and the sound one also restarts a short coroutine tracked by latePlayCor. Reflect
// publishes the handlers by name, so scene data can bind controls to them.
constexpr const char* kCanPlaySoundKey = "canPlaySound";
constexpr const char* kCanHapticKey = "canHaptic";
constexpr float kLatePlaySeconds = 0.01f;

// 1 (or absent) is on here: a stored non-zero becomes 0, a 0 becomes 1.
void ToggleOnIsOne(const char* key, const char* caller) {
    // When no preferences are available the tap changes nothing. Reading with a default of 1 makes
    // the first tap on an absent key store 0, which is off; the next tap reads that 0 and stores
    // 1.
    if (engine::PlayerPrefs* prefs = GameRun::Prefs(caller))
        prefs->SetInt(key, prefs->GetInt(key, 1) != 0 ? 0 : 1);
}

// A reference that yields no object is skipped, so a panel with one field unset still updates its
// other objects.
void Show(const engine::Ref<engine::GameObject>& object, bool value) {
    if (engine::GameObject* shown = object.Get())
        shown->SetActive(value);
}

}  // namespace

void UISettingsScripts::Awake() {
    LoadBuildPages();
}

void UISettingsScripts::LoadBuildPages() {
    // An empty name means the build brings no addresses: the defaults stay and _pagesRefused stays
    // false, so both buttons keep working.
    if (webPagesSettings.empty())
        return;
    // A refused asset has its problems logged by the load, field by field.
    const WebPages* pages = GetEngine().GetResources().Load<WebPages>(webPagesSettings);
    if (pages == nullptr) {
        // Both buttons share this one flag, so a single bad address in the asset closes the other
        // page as well. This class never clears it again.
        _pagesRefused = true;
        Debug::LogError(engine::Format(
            "UISettingsScripts on '{0}': the web page settings '{1}' could not be used, so the "
            "privacy-policy and terms-of-use buttons open nothing; correct "
            "assets/resources/{1}.json",
            gameObject->Path(), webPagesSettings));
        return;
    }
    // The two addresses are replaced independently: an asset that fills in only the privacy
    // address leaves TermsOfUseLink at kDefaultTermsOfUseLink.
    if (!pages->privacyPolicyLink.empty())
        PrivacyPolicyLink = pages->privacyPolicyLink;
    if (!pages->termsOfUseLink.empty())
        TermsOfUseLink = pages->termsOfUseLink;
}

void UISettingsScripts::EnableSettingPanel(bool value) {
    Show(settingPanel, value);
}

void UISettingsScripts::SetSoundSetting() {
    ToggleOnIsOne(kCanPlaySoundKey, "UISettingsScripts.SetSoundSetting");
    PlaySound_Delay();
}

void UISettingsScripts::PlaySound_Delay() {
    // Stopping the earlier wait keeps at most one pending. Otherwise a second tap within 0.01 s
    // would leave the older wait to finish first and empty the handle that belongs to the newer
    // one.
    if (latePlayCor)
        StopCoroutine(latePlayCor);
    // A coroutine is started only while the object is active in the hierarchy. If it is not, the
    // handle is emptied so that it does not keep naming the one just stopped.
    latePlayCor =
        gameObject->ActiveInHierarchy() ? StartCoroutine(LatePlay()) : engine::RoutineHandle{};
}

engine::Routine UISettingsScripts::LatePlay() {
    co_await engine::Seconds{kLatePlaySeconds};
    // An empty handle tells the next PlaySound_Delay that there is nothing left to stop.
    latePlayCor = {};
}

void UISettingsScripts::HapticOnOff() {
    ToggleOnIsOne(kCanHapticKey, "UISettingsScripts.HapticOnOff");
    Debug::Log("<><><><><><><>Haptic");
}

void UISettingsScripts::OpenSettingsPopup() {
    // The choice is fixed, in line with ShouldShowPrivacySettings returning false: the privacy
    // settings object is hidden and the two page objects take over.
    Show(btn_PS, false);
    Show(btn_PP, true);
    Show(btn_TOU, true);
}

void UISettingsScripts::PrivacyPolicyButtonClick() {
    OpenPage(PrivacyPolicyLink, "privacy-policy");
}

void UISettingsScripts::TermsOfUseButtonClick() {
    OpenPage(TermsOfUseLink, "terms-of-use");
}

void UISettingsScripts::OpenPage(const std::string& url, const char* page) {
    // This comes before any use of the address, because after a refusal the link members still
    // hold the default addresses and would otherwise open.
    if (_pagesRefused) {
        Debug::LogError(engine::Format(
            "UISettingsScripts: the {0} page is not opened because the build's web page "
            "settings '{1}' were refused; correct assets/resources/{1}.json",
            page, webPagesSettings));
        return;
    }
    // OpenURL says why when it refuses the address or the opener cannot start.
    engine::OpenURL(url, launcher);
}

void UISettingsScripts::Reflect(engine::Reflector<UISettingsScripts>& r) {
    // Scene data refers to these strings, so changing one cuts off whatever is bound to it.
    // Handlers with empty bodies, such as SetUi, are listed so that their bindings still resolve.
    r.Field("settingPanel", &UISettingsScripts::settingPanel)
        .Field("hapticButtonToggle", &UISettingsScripts::hapticButtonToggle)
        .Field("soundButtonToggle", &UISettingsScripts::soundButtonToggle)
        .Field("btn_PS", &UISettingsScripts::btn_PS)
        .Field("btn_PP", &UISettingsScripts::btn_PP)
        .Field("btn_TOU", &UISettingsScripts::btn_TOU)
        .Field("webPagesSettings", &UISettingsScripts::webPagesSettings)
        .Method("EnableSettingPanel", &UISettingsScripts::EnableSettingPanel)
        .Method("SetSoundSetting", &UISettingsScripts::SetSoundSetting)
        .Method("PlaySound_Delay", &UISettingsScripts::PlaySound_Delay)
        .Method("HapticOnOff", &UISettingsScripts::HapticOnOff)
        .Method("OpenSettingsPopup", &UISettingsScripts::OpenSettingsPopup)
        .Method("PrivacyPolicyButtonClick", &UISettingsScripts::PrivacyPolicyButtonClick)
        .Method("TermsOfUseButtonClick", &UISettingsScripts::TermsOfUseButtonClick)
        .Method("SetUi", &UISettingsScripts::SetUi)
        .Method("ClickSound", &UISettingsScripts::ClickSound)
        .Method("PrivacySettingsButtonClick", &UISettingsScripts::PrivacySettingsButtonClick)
        .Method("ShowRateUsPopupAfterLevelCompleted",
                &UISettingsScripts::ShowRateUsPopupAfterLevelCompleted)
        .Method("ShowRateUsPopupOnButtonClick", &UISettingsScripts::ShowRateUsPopupOnButtonClick)
        .CheckNames(&UISettingsScripts::CheckSettingsName);
}

void UISettingsScripts::CheckSettingsName(const UISettingsScripts& panel,
                                          const engine::AssetNameCheck& names,
                                          engine::FieldProblems& problems) {
    // An empty name is a valid choice, treated the same way in LoadBuildPages, so it is not
    // reported.
    if (panel.webPagesSettings.empty())
        return;
    // The name is checked against the WebPages type. An empty result means it is fine; other text
    // is the problem, and what it costs the player is appended below.
    std::string problem = names.DataAsset(panel.webPagesSettings, engine::TypeOf<WebPages>().name);
    if (!problem.empty())
        problems.Add("webPagesSettings",
                     problem + "; the privacy-policy and terms-of-use buttons need it");
}

}  // namespace game

CQ_REGISTER_COMPONENT(game::UISettingsScripts)
