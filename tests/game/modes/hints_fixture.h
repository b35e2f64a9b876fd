// The game's hint canvas (ui/onboarding_hints) on a headless run of the game, with a small
// test canvas beside it holding one button a hint can make untouchable. The preference store
// is a file, so a test can close it and start a new run on what was stored.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/data/scene_builder.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/game_start.h"
#include "game/modes/on_boarding_controller.h"
#include "support/player.h"
#include "support/temp_assets.h"

namespace hintstest {

// The pointer of HINT stands just above BUTTON on screen, where a finger goes for it.
inline void ExpectPointerAbove(engine::Engine& run, cqtest::Player& player, const std::string& hint,
                               const std::string& button) {
    glm::vec2 point;
    ASSERT_TRUE(player.ScreenPointOf(button, &point));
    // The canvas alone, or inside a level.
    engine::GameObject* pointer = run.Find("OnBoardingCanvas/" + hint + "/Pointer");
    if (pointer == nullptr)
        pointer = run.Find("ClassicLevel/OnBoardingCanvas/" + hint + "/Pointer");
    ASSERT_NE(pointer, nullptr) << "no pointer for " << hint;
    const engine::UiRect rect = pointer->GetComponent<engine::RectTransform>()->ScreenRect();
    EXPECT_NEAR(rect.Center().x, point.x, 100) << hint << " points beside " << button;
    EXPECT_GT(rect.y, point.y) << hint << " covers " << button;
    EXPECT_LT(rect.y - point.y, 250) << hint << " points far above " << button;
}

class HintsTest : public ::testing::Test {
  public:
    cqtest::TempAssets folder;  // holds the store file
    std::unique_ptr<engine::PlayerPrefs> prefs;
    std::unique_ptr<engine::Engine> run;
    game::OnBoardingController* hints = nullptr;
    engine::GameObject* canvas = nullptr;  // the prefab's root
    engine::Button* widget = nullptr;      // the test canvas's button
    int widgetClicks = 0;

    void SetUp() override { Boot(); }

    // A new run on the store file as it stands, with the hint canvas and the test button.
    void Boot() {
        hints = nullptr;
        widget = nullptr;
        run.reset();
        prefs.reset();  // one open copy of the store at a time
        prefs = std::make_unique<engine::PlayerPrefs>(folder.Dir() + "/prefs.db");
        run = std::make_unique<engine::Engine>();
        run->prefs = prefs.get();
        std::string error;
        ASSERT_TRUE(game::StartGame(*run, &error)) << error;
        engine::Scene& scene = run->scenes.CreateScene("hints");
        run->scenes.SetActiveScene(&scene);
        MakeWidget(scene);
        canvas = engine::SceneBuilder::InstantiatePrefab(*run, "ui/onboarding_hints");
        ASSERT_NE(canvas, nullptr) << "ui/onboarding_hints did not build";
        hints = canvas->GetComponent<game::OnBoardingController>();
        ASSERT_NE(hints, nullptr);
        run->Step();
    }

    engine::GameObject* Overlay(const std::string& name) {
        for (const game::OnBoardingsContainer& entry : hints->onboardingsContainer) {
            if (entry.name == name)
                return entry.onboardingObject.Get();
        }
        ADD_FAILURE() << "the hint table has no \"" << name << "\"";
        return nullptr;
    }
    game::OnBoardingsContainer& Entry(const std::string& name) {
        for (game::OnBoardingsContainer& entry : hints->onboardingsContainer) {
            if (entry.name == name)
                return entry;
        }
        ADD_FAILURE() << "the hint table has no \"" << name << "\"";
        return hints->onboardingsContainer.front();
    }
    bool Up(const std::string& name) {
        engine::GameObject* overlay = Overlay(name);
        return overlay != nullptr && overlay->ActiveInHierarchy();
    }
    int Stored(const std::string& name) { return prefs->GetInt("OnBoarding->" + name, 0); }
    // The hints whose overlays are up.
    int UpCount() {
        int count = 0;
        for (const game::OnBoardingsContainer& entry : hints->onboardingsContainer)
            count += entry.onboardingObject->ActiveInHierarchy() ? 1 : 0;
        return count;
    }

    // A tap at the test button's centre through the pointer input.
    void TapWidget() {
        const engine::UiRect rect = widget->GetComponent<engine::RectTransform>()->ScreenRect();
        run->input.QueueTap(rect.Center());
        run->Step(2);
    }

  private:
    void MakeWidget(engine::Scene& scene) {
        engine::GameObject* root = run->CreateGameObject("TestCanvas", scene);
        root->AddComponent<engine::RectTransform>();
        root->AddComponent<engine::Canvas>();
        engine::GameObject* object = run->CreateGameObject("Widget", root->transform);
        auto* rect = object->AddComponent<engine::RectTransform>();
        rect->sizeDelta = {400, 200};
        object->AddComponent<engine::Image>();
        widget = object->AddComponent<engine::Button>();
        widget->onClick.AddListener([this] { ++widgetClicks; });
    }
};

}  // namespace hintstest
