// The game from its first scene, headless, on the shipped assets: the splash, the main
// menu's start-up loading over the garage backdrop, then the menu played through pointer
// input only (taps on the widgets a player sees) and mission_01 played with the mission
// helpers. Widgets are found by their object names under "MenuCanvas".
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/data/game_data_manager.h"
#include "game/flow/game_controller.h"
#include "game/flow/ui_loading.h"
#include "game/flow/ui_loading_rounded.h"
#include "game/flow/ui_manager.h"
#include "tests/game/flow/mission_fixture.h"

namespace menutest {

inline constexpr const char* kMenu = "MenuCanvas";

class MenuTest : public missiontest::MissionTest {
  public:
    game::UiManager* menu = nullptr;

    // Starts the game at the first scene of the build order, as a launch does, and runs
    // until the menu's start-up loading has begun.
    bool StartAtTheSplash() {
        std::string error;
        if (!engine.scenes.LoadBuildOrder(&error)) {
            ADD_FAILURE() << error;
            return false;
        }
        engine.scenes.LoadScene(engine.scenes.SceneNameByBuildIndex(0));
        if (!player.RunUntil(
                [] { return game::UiLoading::Instance && game::UiLoading::Instance->IsLoading(); },
                10, "the main menu's start-up loading after the splash"))
            return false;
        menu = game::UiManager::Instance.Get();
        return menu != nullptr;
    }
    // Launches a returning player (two missions or more done) into the menu: before that
    // the garage's welcome stands in for it (see the garage's tests).
    bool LaunchToTheMenu() {
        if (prefs.GetInt("CurrentClassicMissionNo", 0) < 2)
            prefs.SetInt("CurrentClassicMissionNo", 2);
        return Launch();
    }
    // Taps the garage welcome's buttons (the free truck or the clean, then play) until the
    // classic mission it plays has had its first frame; the level's pieces are found then.
    bool PlayFromTheWelcome() {
        const engine::Ref<game::GameController> before = game::GameController::instance;
        for (const char* step : {"BuyButton", "CleanButton"}) {
            engine::GameObject* garage = engine.Find("GarageCanvas");
            if (garage != nullptr && Named(*garage, step) != nullptr &&
                !TapIn("GarageCanvas", step))
                return false;
        }
        if (!TapIn("GarageCanvas", "PlayButton"))
            return false;
        if (!player.RunUntil(
                [&] {
                    return game::GameController::instance &&
                           game::GameController::instance.Get() != before.Get();
                },
                5, "the mission's level from the welcome's play"))
            return false;
        engine.Step();
        return Found();
    }
    // Waits until the button NAME under the root ROOT is shown and takes taps, then taps it.
    bool TapIn(std::string_view root, std::string_view name, float seconds = 10) {
        engine::GameObject* found = nullptr;
        if (!player.RunUntil(
                [&] {
                    engine::GameObject* at = engine.Find(root);
                    found = at ? Named(*at, name) : nullptr;
                    const engine::Button* button =
                        found ? found->GetComponent<engine::Button>() : nullptr;
                    return button != nullptr && button->IsInteractable() && !Transitioning();
                },
                seconds, std::string(name) + " ready for a tap"))
            return false;
        return player.Tap(found->Path());
    }

    // From the splash until the menu's start-up loading is over.
    bool Launch() {
        if (!StartAtTheSplash())
            return false;
        return player.RunUntil([] { return !game::UiLoading::Instance->IsLoading(); }, 15,
                               "the end of the start-up loading");
    }

    // The path of the active object named NAME under the menu canvas (the first found, in
    // scene order), or "" with a test failure.
    std::string Widget(std::string_view name) {
        engine::GameObject* root = engine.Find(kMenu);
        engine::GameObject* found = root != nullptr ? Named(*root, name) : nullptr;
        if (found == nullptr) {
            ADD_FAILURE() << "no active object named " << name << " under " << kMenu;
            return std::string(kMenu) + "/" + std::string(name);
        }
        return found->Path();
    }
    bool WidgetShown(std::string_view name) {
        engine::GameObject* root = engine.Find(kMenu);
        return root != nullptr && Named(*root, name) != nullptr;
    }
    // Waits until the button NAME is shown and takes taps, then taps it.
    bool TapWhenReady(std::string_view name, float seconds = 10) {
        if (!player.RunUntil(
                [&] {
                    engine::GameObject* root = engine.Find(kMenu);
                    engine::GameObject* found = root ? Named(*root, name) : nullptr;
                    const engine::Button* button =
                        found ? found->GetComponent<engine::Button>() : nullptr;
                    return button != nullptr && button->IsInteractable() && !Transitioning();
                },
                seconds, std::string(name) + " ready for a tap"))
            return false;
        return player.Tap(Widget(name));
    }
    // Taps the result screen's claim until the screen takes it (it ignores taps while its
    // reward still counts up, and switches its buttons off once it pays out).
    bool Claim() {
        for (int attempt = 0; attempt < 20; ++attempt) {
            if (!TapWhenReady("ClaimButton"))
                return false;
            engine.Step();
            engine::GameObject* claim = engine.Find(Widget("ClaimButton"));
            const engine::Button* button = claim ? claim->GetComponent<engine::Button>() : nullptr;
            if (button == nullptr || !button->IsInteractable())
                return true;
            engine.RunSeconds(0.25f);
        }
        ADD_FAILURE() << "the level-complete screen never took the claim";
        return false;
    }
    std::string TextOf(std::string_view name) {
        engine::GameObject* found = engine.Find(Widget(name));
        const engine::Text* text = found ? found->GetComponent<engine::Text>() : nullptr;
        return text != nullptr ? text->text : "";
    }
    // How often the advert SDK was asked for CALL ("ShowInterstitial").
    long AdvertCalls(const char* call) const {
        const std::vector<std::string> calls = sdk.Calls("adverts");
        return std::count(calls.begin(), calls.end(), call);
    }
    static bool Transitioning() {
        const game::UiLoadingRounded* transition = game::UiLoadingRounded::Instance.Get();
        return transition != nullptr && transition->IsRunning();
    }
    bool IsLoaded(std::string_view scene) const {
        return engine.scenes.GetSceneByName(scene) != nullptr;
    }

    // From the menu's play screen: the classic card, then mission NO's card (from 1), until
    // the level has had its first frame; the level's pieces are found then.
    bool PlayMissionCard(int no) {
        if (!TapWhenReady("ClassicCard"))
            return false;
        char card[32];
        std::snprintf(card, sizeof card, "MissionCard%02d", no);
        const engine::Ref<game::GameController> before = game::GameController::instance;
        // The list opens scrolled to the next mission; an earlier card is above it, so the
        // finger pulls the list down first, as a player does.
        if (no - 1 < game::GameDataManager::CurrentClassicMissionNo()) {
            glm::vec2 list{0};
            engine.RunSeconds(0.5f);
            if (!player.ScreenPointOf(Widget("MissionScroll"), &list) ||
                !player.Drag(Widget("MissionScroll"), list - glm::vec2(0, 900), 20))
                return false;
            engine.RunSeconds(1);
        }
        if (!TapWhenReady(card))
            return false;
        if (!player.RunUntil(
                [&] {
                    return game::GameController::instance &&
                           game::GameController::instance.Get() != before.Get();
                },
                5, "the mission's level"))
            return false;
        engine.Step();
        return Found();
    }

    // Plays the loaded mission_01 to its finish on the clean line.
    bool FinishMissionOne() {
        if (!PlayToTheDrive())
            return false;
        Drive(missiontest::CleanLine, 30);
        return level->HasEnded();
    }

  private:
    static engine::GameObject* Named(engine::GameObject& at, std::string_view name) {
        if (!at.ActiveInHierarchy())
            return nullptr;
        if (at.Name() == name)
            return &at;
        for (const auto& child : at.Children()) {
            if (engine::GameObject* found = Named(*child, name))
                return found;
        }
        return nullptr;
    }
};

}  // namespace menutest
