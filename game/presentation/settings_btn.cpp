// The settings panel's sound and haptic switches.
#include "game/presentation/settings_btn.h"

#include <cstdint>
#include <variant>

#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_of.h"
#include "engine/prefs/player_prefs.h"
#include "game/data/game_run.h"
#include "game/presentation/sound_manager.h"

namespace game {

// The null for Web is how the other methods tell that a button has no switch. The two names must
// match the keys in sound_manager.cpp, or ReportStrayValue would inspect a different value from
// the one being toggled.
const char* SettingsBtn::StateKey() const {
    switch (buttonType) {
        case ButtonType::Sound:
            return "SoundState";
        case ButtonType::Haptic:
            return "HapticState";
        default:
            return nullptr;
    }
}

// Redraws from the stored state and keeps no copy of it, so it can be called at any time. A button
// without a key leaves `on` true and shows activeSprite.
void SettingsBtn::LoadSettings() {
    const char* key = StateKey();
    bool on = true;
    if (key != nullptr) {
        ReportStrayValue();
        const int state = buttonType == ButtonType::Sound ? SoundManager::GetSoundState()
                                                          : SoundManager::GetHapticState();
        on = state == 0;
    }
    if (engine::Image* picture = btn.Get())
        picture->SetSprite(on ? activeSprite : offSprite);
}

void SettingsBtn::OnClick() {
    // The error does not end the call: without a manager the setters below return without storing
    // anything, and LoadSettings then redraws the unchanged state. A Web button skips straight to
    // the redraw.
    if (StateKey() != nullptr && SoundManager::Instance() == nullptr) {
        Debug::LogError(engine::Format(
            "SettingsBtn on '{0}': there is no SoundManager, so the switch cannot change; the "
            "main scene carries one",
            gameObject->Path()));
    }
    if (buttonType == ButtonType::Haptic)
        SoundManager::SetHapticState();
    else if (buttonType == ButtonType::Sound)
        SoundManager::SetSoundState();
    LoadSettings();
}

// A value written by something other than the switch: said once, as the reader takes it.
void SettingsBtn::ReportStrayValue() {
    const char* key = StateKey();
    engine::PlayerPrefs* prefs = GameRun::Prefs("SettingsBtn");
    // Null covers four cases: already reported, no switch, no preference store, or nothing stored
    // yet. The last is normal and means on, so none of them needs a warning.
    const engine::PrefValue* stored =
        _strayReported || key == nullptr || prefs == nullptr ? nullptr : prefs->Find(key);
    if (stored == nullptr)
        return;
    std::string problem;
    // A stored 5 is reported as read as off, because LoadSettings takes only 0 as on. A value of
    // another type is reported as on, the result of GetInt falling back to its default 0.
    if (const auto* number = std::get_if<std::int32_t>(stored)) {
        if (*number != 0 && *number != 1)
            problem = engine::Format("holds {0}, which the switch reads as off", *number);
    } else {
        problem = "does not hold a whole number, so the switch reads it as on";
    }
    if (problem.empty())
        return;
    // Set only once a problem is found, so a good value now does not stop a later stray one from
    // being reported.
    _strayReported = true;
    Debug::LogWarning(engine::Format(
        "SettingsBtn on '{0}': the stored \"{1}\" {2}; a tap on the switch stores a clean "
        "value",
        gameObject->Path(), key, problem));
}

void SettingsBtn::Reflect(engine::Reflector<SettingsBtn>& r) {
    r.Field("btn", &SettingsBtn::btn)
        .Field("activeSprite", &SettingsBtn::activeSprite)
        .Field("offSprite", &SettingsBtn::offSprite)
        .Field("buttonType", &SettingsBtn::buttonType)
        .Method("OnClick", &SettingsBtn::OnClick)
        .Method("LoadSettings", &SettingsBtn::LoadSettings)
        .CheckLinks(&SettingsBtn::ValidateLinks)
        .CheckNames(&SettingsBtn::CheckSprites);
}

void SettingsBtn::ValidateLinks(const SettingsBtn& button, engine::FieldProblems& problems) {
    if (!button.btn)
        problems.Add("btn", "set the image that shows the switch's state");
}

void SettingsBtn::CheckSprites(const SettingsBtn& button, const engine::AssetNameCheck& names,
                               engine::FieldProblems& problems) {
    problems.AddIfAny("activeSprite", names.Sprite(button.activeSprite));
    // LoadSettings never shows offSprite on a Web button, so a missing name there does no harm and
    // is not checked.
    if (button.buttonType != ButtonType::Web)
        problems.AddIfAny("offSprite", names.Sprite(button.offSprite));
}

}  // namespace game

CQ_REGISTER_COMPONENT(game::SettingsBtn)
