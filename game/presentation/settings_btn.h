// SettingsBtn: an image button of the settings panel that shows an on or an off picture and
// toggles one of the sound manager's switches ("SoundState", "HapticState": 0 or absent is
// on). A Web button always shows its on picture and changes nothing.
//
// The picture follows the switch's own reader (SoundManager::GetSoundState and
// GetHapticState), so it always says what the game does: a stray stored number reads as
// off, a text reads as on. Such a value is reported once per button; the next tap stores a
// clean 0 or 1.
#pragma once

#include <string>
#include <utility>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/ui/image.h"

namespace game {

enum class ButtonType { Sound = 0, Haptic = 1, Web = 2 };

}  // namespace game

template <>
struct engine::EnumNames<game::ButtonType> {
    static constexpr std::pair<game::ButtonType, const char*> values[] = {
        {game::ButtonType::Sound, "Sound"},
        {game::ButtonType::Haptic, "Haptic"},
        {game::ButtonType::Web, "Web"}};
};

namespace game {

class SettingsBtn : public engine::Behaviour {
  public:
    engine::Ref<engine::Image> btn;  // the picture that shows the state
    std::string activeSprite;        // on (and always for Web)
    std::string offSprite;
    ButtonType buttonType = ButtonType::Sound;

    void OnEnable() override { LoadSettings(); }

    void LoadSettings();
    // Bound to the button's click: toggles the switch, then shows its new state.
    void OnClick();

    static void Reflect(engine::Reflector<SettingsBtn>& r);
    static void ValidateLinks(const SettingsBtn& button, engine::FieldProblems& problems);
    static void CheckSprites(const SettingsBtn& button, const engine::AssetNameCheck& names,
                             engine::FieldProblems& problems);

  private:
    const char* StateKey() const;
    void ReportStrayValue();

    bool _strayReported = false;
};

}  // namespace game
