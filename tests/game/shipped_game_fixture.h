// A headless run of the game as shipped: the real assets folder, an in-memory preference
// store, the scriptable SDK stand-ins, the kit bound to the run and a finger on the screen.
// Scenes are loaded by the test once the game has started as the app starts it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/platform/sdk/test_sdk.h"
#include "engine/prefs/player_prefs.h"
#include "game/flow/game_start.h"
#include "kit/utils/kite_services.h"
#include "support/player.h"

namespace gametest {

class ShippedGameTest : public ::testing::Test {
  public:
    engine::PlayerPrefs prefs{engine::PlayerPrefs::kInMemory};
    engine::Engine engine;
    engine::sdk::TestSdk sdk;
    Kite::ServicesBinding kit{engine};
    cqtest::Player player{engine};

    void SetUp() override {
        engine.prefs = &prefs;
        sdk.Install(engine);
        std::string error;
        ASSERT_TRUE(game::StartGame(engine, &error)) << error;
    }

    // SCENE alone, as `--scene SCENE` runs it, after its first frame.
    ::testing::AssertionResult LoadSceneAlone(const std::string& scene) {
        if (!engine.scenes.LoadScene(scene))
            return ::testing::AssertionFailure() << "scene " << scene << " did not load";
        engine.Step();
        return ::testing::AssertionSuccess();
    }
};

}  // namespace gametest
