// The sequences that follow a level: after a completion the result is recorded and the
// complete screen pays out while the level unloads under it; after a failure the fail
// screen opens over the level, which stays loaded for a retry.
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "game/data/game_data_manager.h"
#include "game/data/game_run.h"
#include "game/economy/ui_level_complete.h"
#include "game/economy/ui_level_fail.h"
#include "game/flow/gameplay_ui_manager.h"
#include "game/flow/ui_manager.h"
#include "kit/ads/ads_controller.h"

namespace game {
namespace {

using Game::Scripts::Ads::AdsController;

constexpr float kResultWait = 1;     // s from the level's result to the screen
constexpr float kUnloadWait = 0.5f;  // s from the recorded result to the level's unload

void RequestInterstitial(const char* placement) {
    if (AdsController* ads = AdsController::Instance().Get())
        ads->ShowInterstitial(placement);
}

}  // namespace

void UiManager::LevelCompleted(int damage, int stars) {
    if (engine::PlayerPrefs* prefs = GameRun::Prefs("UiManager.LevelCompleted"))
        prefs->SetInt("FirstTimeLoad", 1);
    StartCoroutine(LevelCompletedRoutine(damage, stars));
}

engine::Routine UiManager::LevelCompletedRoutine(int damage, int stars) {
    co_await engine::Seconds{kResultWait};
    if (Gameplay_UiManager::SkipLevelSuccess) {
        // The player paid for the skip with a rewarded advert: no interstitial on top.
        RecordResult(damage, stars);
        Gameplay_UiManager::SkipLevelSuccess = false;
    } else {
        RequestInterstitial("LevelComplete");
        RecordResult(damage, stars);
    }
}

void UiManager::RecordResult(int damage, int stars) {
    UILevelComplete* screen = _uiLevelComplete.Get();
    const Mission* mission = GameDataManager::CurrentClassicMission();
    if (screen != nullptr && mission != nullptr)
        screen->SetCashReward(mission->cash);
    GameDataManager::CompleteClassicMission(stars);
    ShowTopBar(true);  // the reward flies into the cash counter
    if (screen != nullptr)
        screen->LevelCompleted(damage, stars);
    else
        Debug::LogError(
            "UiManager: no _uiLevelComplete screen is set; the result was recorded "
            "but cannot be shown. Set it in the main scene");
    StartCoroutine(UnloadLevelLater());
}

engine::Routine UiManager::UnloadLevelLater() {
    co_await engine::Seconds{kUnloadWait};
    GameDataManager::LoadClassicLevel(false);
}

void UiManager::LevelFailed() {
    StartCoroutine(LevelFailedRoutine());
}

engine::Routine UiManager::LevelFailedRoutine() {
    co_await engine::Seconds{kResultWait};
    // The advert and the screen report their own problems; nothing here can stop the
    // sequence half way (no exceptions cross this code).
    RequestInterstitial("LevelFail");
    if (UILevelFail* screen = _uiLevelFail.Get())
        screen->gameObject->SetActive(true);
    else
        Debug::LogError(
            "UiManager: no _uiLevelFail screen is set; the failure cannot be shown. "
            "Set it in the main scene");
}

}  // namespace game
