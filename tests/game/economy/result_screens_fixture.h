// A small menu of our own for the result screens: the shipped prefabs ui/level_complete,
// ui/level_fail and ui/collect_anim under one screen canvas with a cash counter icon for the
// flying cash, on a started game (its progress store in memory) with the kit's managers,
// adverts among them, on the scriptable SDK. Tests play it through the pointer input.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/data/scene_builder.h"
#include "engine/platform/sdk/test_adverts.h"
#include "engine/platform/sdk/test_sdk.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/data/game_data.h"
#include "game/data/game_data_manager.h"
#include "game/economy/collect_anim.h"
#include "game/economy/ui_level_complete.h"
#include "game/economy/ui_level_fail.h"
#include "game/flow/game_start.h"
#include "game/truck/ping_pong_movement.h"
#include "kit/utils/kite_services.h"
#include "support/player.h"

namespace rewardstest {

inline constexpr const char* kComplete = "MenuCanvas/LevelComplete";
inline constexpr const char* kClaim = "MenuCanvas/LevelComplete/RewardPanel/ClaimButton";
inline constexpr const char* kMultiply =
    "MenuCanvas/LevelComplete/RewardPanel/Multiplier/MultiplyButton";
inline constexpr const char* kFail = "MenuCanvas/LevelFail";
inline constexpr const char* kRetry = "MenuCanvas/LevelFail/FailPanel/RetryButton";
inline constexpr const char* kHome = "MenuCanvas/LevelFail/FailPanel/HomeButton";

// The error lines of LOG.
inline std::vector<std::string> Errors(const engine::LogCapture& log) {
    std::vector<std::string> errors;
    for (const engine::LogLine& line : log.lines)
        if (line.level == engine::LogLevel::Error)
            errors.push_back(line.text);
    return errors;
}

class ResultScreensTest : public ::testing::Test {
  public:
    engine::PlayerPrefs prefs{engine::PlayerPrefs::kInMemory};
    engine::Engine engine;
    engine::sdk::TestSdk sdk;
    std::unique_ptr<Kite::ServicesBinding> kit;
    cqtest::Player player{engine};

    engine::Canvas* canvas = nullptr;
    game::UILevelComplete* complete = nullptr;
    game::UILevelFail* fail = nullptr;
    game::CollectAnim* anim = nullptr;
    engine::Transform* counter = nullptr;

    // The SDK stand-ins are there from the start, so a test may script the adverts before
    // SetUp loads the first one.
    ResultScreensTest() {
        engine.prefs = &prefs;
        sdk.Install(engine);
    }

    void SetUp() override {
        kit = std::make_unique<Kite::ServicesBinding>(engine);
        std::string error;
        ASSERT_TRUE(game::StartGame(engine, &error)) << error;
        ASSERT_NE(engine::SceneBuilder::InstantiatePrefab(engine, "kit/kite_managers"), nullptr);
        BuildMenu({1080, 1920}, 0.5f);
        engine.RunSeconds(0.5f);  // the first rewarded advert loads
    }

    void BuildMenu(glm::vec2 reference, float match) {
        engine::GameObject* root = engine.CreateGameObject("MenuCanvas");
        root->AddComponent<engine::RectTransform>();
        canvas = root->AddComponent<engine::Canvas>();
        canvas->referenceResolution = reference;
        canvas->matchWidthOrHeight = match;
        engine::GameObject* c =
            engine::SceneBuilder::InstantiatePrefab(engine, "ui/level_complete", root->transform);
        engine::GameObject* f =
            engine::SceneBuilder::InstantiatePrefab(engine, "ui/level_fail", root->transform);
        engine::GameObject* a =
            engine::SceneBuilder::InstantiatePrefab(engine, "ui/collect_anim", root->transform);
        ASSERT_TRUE(c && f && a);
        complete = c->GetComponent<game::UILevelComplete>();
        fail = f->GetComponent<game::UILevelFail>();
        anim = a->GetComponent<game::CollectAnim>();
        ASSERT_TRUE(complete && fail && anim);

        // The menu's cash counter icon, top right, where the cash flies to.
        engine::GameObject* icon = engine.CreateGameObject("CashCounter", root->transform);
        auto* rect = icon->AddComponent<engine::RectTransform>();
        rect->anchorMin = rect->anchorMax = rect->pivot = {1, 1};
        rect->sizeDelta = {90, 90};
        rect->SetAnchoredPosition({-60, -60});
        counter = icon->transform;
        anim->endTarget = counter;
        engine.Step();
    }

    int RewardedShows() const {
        const std::vector<std::string> calls = sdk.Calls("adverts");
        return static_cast<int>(std::count(calls.begin(), calls.end(), "ShowRewardedAd"));
    }

    static int Cash() { return game::GameDataManager::GameData()->GameCash(); }
    static void SetCash(int value) { game::GameDataManager::SetCashDirectly(value); }

    // Opens the complete screen as the menu does, and waits for the next-truck panel to
    // hand over to the reward panel and for the count-up to finish.
    void OpenComplete(int base, int damage, int stars = 3) {
        complete->SetCashReward(base);
        complete->LevelCompleted(damage, stars);
        ASSERT_TRUE(player.RunUntil(
            [&] { return complete->_readyToContinue && complete->_uiParent->ActiveSelf(); }, 8,
            "the reward panel shows and its count-up ends"));
        engine.Step();
    }

    // Holds the needle on MULTIPLIER (the value of one of its zones).
    void HoldNeedle(float multiplier) {
        game::PingPongMovement* needle = complete->_meterMovement.Get();
        needle->SetEnabled(false);
        needle->currentValue = multiplier;
        engine.Step();
    }

    bool WaitForCash(float seconds = 5) {
        return player.RunUntil([&] { return !anim->IsAnimating(); }, seconds,
                               "the flying cash lands");
    }

    std::string TextOf(const engine::Ref<engine::Text>& text) const { return text->text; }
};

}  // namespace rewardstest
