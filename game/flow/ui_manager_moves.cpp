// The main menu's scene moves. Each runs behind one transition: the scene switch while the
// screen is covered, the menu's own screens once it is uncovered. At most one scene is on
// top of the main scene, so each move takes the previous one off before loading the next.
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/data/game_data.h"
#include "game/data/game_data_manager.h"
#include "game/economy/garage_controller.h"
#include "game/economy/ui_level_complete.h"
#include "game/economy/ui_level_fail.h"
#include "game/flow/scene_switcher.h"
#include "game/flow/ui_manager.h"
#include "game/modes/ui_mode_selection.h"
#include "game/presentation/sound_manager.h"
#include "kit/analytics/analytics_manager.h"

namespace game {
namespace {

using Game::Scripts::Analytics::AnalyticsManager;

void Hide(engine::Component* screen) {
    if (screen != nullptr)
        screen->gameObject->SetActive(false);
}

}  // namespace

void UiManager::Move(std::function<void()> covered, std::function<void()> uncovered) {
    UiLoadingRounded* transition = UiLoadingRounded::Instance.Get();
    if (transition == nullptr)
        return;  // a run without the transition screen does not switch scenes
    transition->StartLoading(std::move(covered), std::move(uncovered),
                             UiLoadingRounded::kDelayInOut, UiLoadingRounded::kInTime,
                             UiLoadingRounded::kOutTime);
}

void UiManager::LeaveForPlay(void (*load)(bool)) {
    Move(
        [this, load] {
            ShowDressing(false);
            ShowTopBar(false);
            if (UIModeSelection* modes = _uiModeSelection.Get())
                modes->EnableModeSelection(false);
            GameDataManager::LoadGarageScene(false);
            load(true);
        },
        nullptr);
}

void UiManager::StartClassicMission(int missionNo) {
    SoundManager::ButtonClick();
    GameDataManager::StartClassicMission(missionNo);
    if (GameDataManager::CurrentClassicMission() == nullptr)
        return;  // refused (the reason is logged): nothing to load
    LeaveForPlay(&GameDataManager::LoadClassicLevel);
}

bool UiManager::CanPlay(const std::string& scene, const std::string& what) {
    if (!scene.empty() && GetEngine().scenes.SceneExists(scene))
        return true;
    // The mode card hid the play screen before asking; it comes back with the note.
    if (UIModeSelection* modes = _uiModeSelection.Get())
        modes->ShowModePanel(true);
    ShowComingSoon(what);
    return false;
}

void UiManager::GoToBonusLevel() {
    const GameData* data = GameDataManager::GameData();
    if (data != nullptr && CanPlay(data->BonusSceneName, "BONUS LEVEL"))
        LeaveForPlay(&GameDataManager::LoadBonusScene);
}

void UiManager::GoToPvPLevel() {
    const GameData* data = GameDataManager::GameData();
    if (data != nullptr && CanPlay(data->PvpSceneName, "RACE"))
        LeaveForPlay(&GameDataManager::LoadPvpScene);
}

void UiManager::RestartGameplay(const std::string& sceneName) {
    Move(
        [this, sceneName] {
            Hide(_uiLevelFail.Get());
            SceneSwitcher::UnLoadSceneOnTop(sceneName);
            SceneSwitcher::LoadSceneOnTop(sceneName);
        },
        nullptr);
}

void UiManager::GotoMainMapScene(const std::string& sceneName) {
    Move(
        [this, sceneName] {
            Hide(_uiLevelFail.Get());
            SceneSwitcher::UnLoadSceneOnTop(sceneName);
            GameDataManager::LoadGarageScene(true);
        },
        [this] {
            ShowDressing(true);
            ShowTopBar(true);
            if (UIModeSelection* modes = _uiModeSelection.Get())
                modes->EnableModeSelection(true);
        });
}

void UiManager::GotoMainAfterLevelCompleteScreen() {
    Move([] { GameDataManager::LoadGarageScene(true); },
         [this] {
             Hide(_uiLevelComplete.Get());
             if (GameDataManager::CurrentClassicMissionNo() < 2) {
                 OpenGarageOrMenu();  // a new player goes on to the garage's welcome
                 return;
             }
             ShowDressing(true);
             ShowMainCanvas();
             if (UIModeSelection* modes = _uiModeSelection.Get())
                 modes->OpenClassicLevel();
         });
}

void UiManager::OnGarage() {
    AnalyticsManager::TrackDesignEvent("OnGarageEnter");
    Move(
        [this] {
            // The garage has the screen to itself; its exit brings the menu back.
            const bool garage = GarageController::Instance.Get() != nullptr;
            ShowDressing(false);
            ShowTopBar(!garage);
            if (UIModeSelection* modes = _uiModeSelection.Get())
                modes->EnableModeSelection(!garage);
        },
        [this] {
            if (GarageController* garage = GarageController::Instance.Get())
                garage->Init();
            else
                ShowComingSoon("GARAGE");
        });
}

void UiManager::OnGarageExit() {
    AnalyticsManager::TrackDesignEvent("OnGarageExit");
    Move(
        [this] {
            ShowDressing(true);
            ShowMainCanvas();
        },
        nullptr);
}

}  // namespace game
