// The settings panel of the shipped menu, opened by a finger from the top bar, with the
// engine's audio on its null device (a recording mixer) and a launcher that records the web
// pages asked for instead of starting a browser.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_module.h"
#include "engine/audio/null_audio_device.h"
#include "engine/ui/image.h"
#include "game/presentation/ui_settings_scripts.h"
#include "tests/game/flow/menu_fixture.h"

namespace settingstest {

inline constexpr const char* kWindow = "MenuCanvas/SettingsPanel/Window";

class SettingsTest : public menutest::MenuTest {
  public:
    engine::AudioModule* audio = nullptr;
    game::UISettingsScripts* settings = nullptr;
    std::vector<std::vector<std::string>> opened;  // the launcher's argument vectors

    SettingsTest() { audio = &engine.AddModule<engine::AudioModule>(); }

    // From the splash to the menu (a returning player: a new one meets the garage's welcome),
    // then the settings button.
    bool OpenSettings() {
        if (!LaunchToTheMenu() || !TapWhenReady("SettingsButton"))
            return false;
        settings = engine.FindObjectOfType<game::UISettingsScripts>();
        if (settings == nullptr) {
            ADD_FAILURE() << "the settings panel carries no UISettingsScripts";
            return false;
        }
        settings->launcher = [this](const std::vector<std::string>& argv, std::string*) {
            opened.push_back(argv);
            return true;
        };
        return true;
    }
    bool CloseSettings() { return TapWhenReady("CloseButton"); }
    // The picture a switch or button shows: its icon's, or its own for the web buttons.
    std::string PictureOf(const std::string& path) {
        engine::GameObject* object = engine.Find(path);
        if (object == nullptr) {
            ADD_FAILURE() << "no object " << path;
            return "";
        }
        engine::Transform* icon = object->transform->Find("Icon");
        const auto* image =
            (icon != nullptr ? icon->gameObject : object)->GetComponent<engine::Image>();
        return image != nullptr ? image->SpriteName() : "";
    }
    // Clips the mixer has started so far.
    size_t PlaysSoFar() { return audio->NullDevice()->History().size(); }
};

}  // namespace settingstest
