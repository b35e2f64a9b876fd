// UISettingsScripts: the settings panel's handlers, bound to its controls in scene data:
// showing the panel, the privacy-policy and terms-of-use pages, and an older pair of sound
// and haptic toggles with keys of their own ("canPlaySound", "canHaptic": 1 or absent is
// on) that nothing else reads. The switches that silence the game are the SettingsBtn ones.
//
// The page addresses start as the game's own and are replaced by the build's (the WebPages
// data asset named by `webPagesSettings`) when the panel wakes. A build asset that fails its
// check is refused whole: its pages open nothing and each tap says what to fix, rather
// than sending the player somewhere the build did not ask for.
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/platform/open_url.h"
#include "engine/ui/toggle.h"

namespace game {

class UISettingsScripts : public engine::Behaviour {
  public:
    static constexpr const char* kDefaultPrivacyPolicyLink = "https://korvane.com/privacy-policy";
    static constexpr const char* kDefaultTermsOfUseLink = "https://korvane.com/terms-of-use";

    engine::Ref<engine::GameObject> settingPanel;
    engine::Ref<engine::Toggle> hapticButtonToggle;  // editor references; nothing reads them
    engine::Ref<engine::Toggle> soundButtonToggle;
    engine::Ref<engine::GameObject> btn_PS;  // privacy settings
    engine::Ref<engine::GameObject> btn_PP;  // privacy policy
    engine::Ref<engine::GameObject> btn_TOU;
    engine::RoutineHandle latePlayCor;
    std::string PrivacyPolicyLink = kDefaultPrivacyPolicyLink;
    std::string TermsOfUseLink = kDefaultTermsOfUseLink;
    std::string webPagesSettings = "WebPages";  // the build's addresses, a data asset

    // Opens the pages; the desktop opener unless a test records instead.
    engine::ProcessLauncher launcher = engine::SpawnDetached;

    void Awake() override;

    void EnableSettingPanel(bool value);
    void SetSoundSetting();
    void PlaySound_Delay();
    void HapticOnOff();
    bool ShouldShowPrivacySettings() const { return false; }
    void OpenSettingsPopup();
    void PrivacyPolicyButtonClick();
    void TermsOfUseButtonClick();
    // Bound in the editor but with nothing to do in this game.
    void SetUi() {}
    void ClickSound() {}
    void PrivacySettingsButtonClick() {}
    void ShowRateUsPopupAfterLevelCompleted() {}
    void ShowRateUsPopupOnButtonClick() {}

    // Whether the build's addresses were refused (the pages then open nothing).
    bool PagesRefused() const { return _pagesRefused; }

    static void Reflect(engine::Reflector<UISettingsScripts>& r);
    static void CheckSettingsName(const UISettingsScripts& panel,
                                  const engine::AssetNameCheck& names,
                                  engine::FieldProblems& problems);

  private:
    void LoadBuildPages();
    void OpenPage(const std::string& url, const char* page);
    engine::Routine LatePlay();

    bool _pagesRefused = false;
};

}  // namespace game
