// A mission played by the autoplay player in-process: the shipped game on an in-memory
// store, the scene loaded alone as `--scene NAME --autoplay` loads it, and the run driven by
// the app's own frame loop through the player's backend around a headless one.
#pragma once

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/platform/app_loop.h"
#include "tests/game/shipped_game_fixture.h"
#include "tools/autoplay/autoplay_backend.h"

namespace autoplaytest {

class AutoplayTest : public gametest::ShippedGameTest {
  public:
    // Plays SCENE to its end; the outcome as the executable would report it.
    autoplay::Outcome Play(const std::string& scene) {
        if (!engine.scenes.LoadScene(scene)) {
            autoplay::Outcome missing;
            missing.mission = scene;
            missing.reason = "the scene did not load";
            return missing;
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
};

}  // namespace autoplaytest
