// A mission played by the autoplay player in-process: the shipped game on a store file in a
// throw-away folder, the scene loaded alone as `--scene NAME --autoplay` loads it, and the
// run driven by the app's own frame loop through the player's backend around a headless
// one. Each play is a whole run of the game, started and shut down, so a second play on the
// same store is the same player starting the game again.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>

#include "engine/core/engine.h"
#include "engine/platform/app_loop.h"
#include "engine/platform/sdk/test_sdk.h"
#include "engine/prefs/player_prefs.h"
#include "game/flow/game_start.h"
#include "kit/utils/kite_services.h"
#include "support/temp_assets.h"
#include "tools/autoplay/autoplay_backend.h"

namespace autoplaytest {

class AutoplayTest : public ::testing::Test {
  public:
    const std::string dir = cqtest::MakeTempDir("cq-autoplay");
    const std::string store = dir + "/prefs.db";

    ~AutoplayTest() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    // Starts the game on the store, plays SCENE to its end and shuts the game down; the
    // outcome as the executable would report it.
    autoplay::Outcome Play(const std::string& scene) const {
        engine::PlayerPrefs prefs(store);
        engine::Engine engine;
        engine::sdk::TestSdk sdk;
        Kite::ServicesBinding kit{engine};
        engine.prefs = &prefs;
        sdk.Install(engine);
        autoplay::Outcome outcome;
        outcome.mission = scene;
        std::string error;
        if (!game::StartGame(engine, &error)) {
            outcome.reason = "the game did not start: " + error;
            return outcome;
        }
        if (!engine.scenes.LoadScene(scene)) {
            outcome.reason = "the scene did not load";
            return outcome;
        }
        engine::AppOptions app;
        app.headless = true;
        app.headlessFrameCap = std::numeric_limits<int>::max();
        autoplay::AutoplaySettings settings;
        settings.mission = scene;
        autoplay::AutoplayBackend backend(engine::MakeBackend(app), engine, settings);
        engine::RunApp(engine, backend, app);
        return backend.Player().RunEnded();
    }

    // Whether the store holds KEY, read as the game reads it.
    bool Stored(const std::string& key) const {
        engine::PlayerPrefs prefs(store);
        return prefs.HasKey(key);
    }
};

}  // namespace autoplaytest
