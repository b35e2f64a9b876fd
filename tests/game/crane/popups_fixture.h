// A headless run of the game with the shipped prefabs, the SDK stand-in recording haptics,
// a 1080 x 1920 screen and a plain camera projection for world points, into which a test
// loads a small scene: by default the game's pop-up canvas (ui/feedback_popups) beside the
// sound and haptics managers (haptics on). A test can give the canvas overrides, or the
// scene more objects, to see the loader refuse them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_module.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/sdk/test_sdk.h"
#include "engine/ui/ui_system.h"
#include "game/crane/feedback_canvas_script.h"
#include "game/crane/feedback_texts_canvas.h"
#include "game/flow/game_start.h"
#include "tests/engine/ui/ui_fixture.h"
#include "tests/game/game_fixture.h"

namespace cranetest {

class PopupsRun : public gametest::GameTest {
  public:
    engine::sdk::TestSdk sdk;
    uitest::TestProjection projection;
    std::string refused;  // why the scene was refused, if it was

    PopupsRun() {
        std::filesystem::copy(std::string(CQ_ASSETS_DIR) + "/prefabs", assets.Dir() + "/prefabs",
                              std::filesystem::copy_options::recursive);
        sdk.Install(*run);
        run->AddModule<engine::AudioModule>();
        run->input.screenSize = {1080, 1920};
        engine::UiSystem::Of(*run).SetScreenProjection(&projection);
        run->scenes.onLoadRefused = [this](const std::string&, const std::string& reason) {
            refused = reason;
        };
    }

    // The sound and haptics managers, with the "Click" sound.
    static nlohmann::json SoundObject() {
        return {{"name", "Sound"},
                {"components",
                 {{{"type", "SoundManager"},
                   {"sounds", {{{"name", "Click"}, {"clip", "button_click"}}}}},
                  {{"type", "Miral_HapticFeedBack"}}}}};
    }

    // The pop-up canvas with OVERRIDES on its root's components, and EXTRA objects.
    static nlohmann::json FeedbackScene(const nlohmann::json& overrides = nlohmann::json::object(),
                                        const nlohmann::json& extra = nlohmann::json::array()) {
        nlohmann::json objects = {
            SoundObject(), {{"prefab", "ui/feedback_popups"}, {"overrides", {{"", overrides}}}}};
        for (const auto& object : extra)
            objects.push_back(object);
        return {{"objects", objects}};
    }

    // Starts the game and loads SCENE; false when the loader refused it.
    bool Load(const nlohmann::json& scene = FeedbackScene()) {
        WriteScene("popups", scene.dump());
        StartWith();
        refused.clear();
        run->scenes.LoadScene("popups");
        run->Step();
        run->Step();  // the switches are read on the managers' first frame
        return refused.empty();
    }

    game::FeedbackTextsCanvas* Canvas() const { return game::FeedbackTextsCanvas::instance.Get(); }
    game::FeedbackCanvasScript* Texts() const { return game::FeedbackCanvasScript::instance.Get(); }

    // The one message of LIST showing now (nullptr for none; fails the test for several).
    static engine::GameObject* Showing(const std::vector<engine::Ref<engine::GameObject>>& list) {
        engine::GameObject* shown = nullptr;
        for (const auto& message : list) {
            if (message.Get() != nullptr && message->ActiveSelf()) {
                EXPECT_EQ(shown, nullptr) << "two messages of one list show at once";
                shown = message.Get();
            }
        }
        return shown;
    }
};

}  // namespace cranetest
