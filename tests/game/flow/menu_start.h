// Starting a classic mission from the main menu, for tests that play the level itself: waits
// out the menu's start-up loading, asks the menu for the mission as a mission card does and
// runs until the level's first frame (the transition is still uncovering then).
#pragma once

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "game/flow/game_controller.h"
#include "game/flow/ui_loading.h"
#include "game/flow/ui_manager.h"

namespace menutest {

// The main scene has been loaded and stepped once.
inline ::testing::AssertionResult StartFromTheMenu(engine::Engine& run, int missionNo) {
    constexpr int kFrames = 60 * 20;
    int frame = 0;
    auto loading = [] {
        const game::UiLoading* screen = game::UiLoading::Instance.Get();
        return screen == nullptr || screen->IsLoading();
    };
    for (; frame < kFrames && loading(); ++frame)
        run.Step();
    game::UiManager* menu = game::UiManager::Instance.Get();
    if (menu == nullptr || loading())
        return ::testing::AssertionFailure() << "the main menu did not finish its start-up loading";
    menu->StartClassicMission(missionNo);
    for (frame = 0; frame < 60 * 5 && !game::GameController::instance; ++frame)
        run.Step();
    if (!game::GameController::instance)
        return ::testing::AssertionFailure()
               << "mission " << missionNo << " did not load from the menu";
    return ::testing::AssertionSuccess();
}

}  // namespace menutest
