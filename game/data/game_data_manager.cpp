// The progress store's operations.
#include "game/data/game_data_manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/type_of.h"
#include "engine/data/resources.h"
#include "engine/prefs/player_prefs.h"
#include "game/data/game_run.h"
#include "game/flow/scene_switcher.h"
#include "game/modes/ui_mode_selection.h"

namespace game {

namespace {

// The function-local static is built on first use, so the accessor works at any point of start-up.
// An empty function means that no display is attached, which ShowCash tests before calling it.
std::function<void(int)>& CashDisplay() {
    static std::function<void(int)> display;
    return display;
}

// Gives 0 both for a key that was never stored and for a run or store that is absent. Only the
// error logged by GameRun::Prefs, which names caller, tells the two apart.
int ReadInt(const char* key, const char* caller) {
    engine::PlayerPrefs* prefs = GameRun::Prefs(caller);
    return prefs != nullptr ? prefs->GetInt(key, 0) : 0;
}

// Without a bound store the value is dropped once GameRun::Prefs has logged the error; nothing is
// queued for later.
void WriteInt(const char* key, int value, const char* caller) {
    if (engine::PlayerPrefs* prefs = GameRun::Prefs(caller))
        prefs->SetInt(key, value);
}

// Initialising this constant is what registers the hook; its value carries no information. Without
// it the statics below would keep pointers and a mission number from the previous run after
// another engine is bound.
const bool kResetHooked = GameRun::AddResetHook(&GameDataManager::ResetRunState);

}  // namespace

void GameDataManager::Start() {
    // Copies whatever the static holds at this moment and does not trigger a load, so the preview
    // stays null if nothing asked for GameData() before, and it does not follow a later reload.
    _gameDataPreview = _gameData;
}

int GameDataManager::CurrentClassicMissionNo() {
    return ReadInt("CurrentClassicMissionNo", "GameDataManager.CurrentClassicMissionNo");
}

void GameDataManager::SetCurrentClassicMissionNo(int value) {
    WriteInt("CurrentClassicMissionNo", value, "GameDataManager.CurrentClassicMissionNo");
}

int GameDataManager::CurrentBonusMissionNo() {
    return ReadInt("CurrentBonusMissionNo", "GameDataManager.CurrentBonusMissionNo");
}

void GameDataManager::SetCurrentBonusMissionNo(int value) {
    WriteInt("CurrentBonusMissionNo", value, "GameDataManager.CurrentBonusMissionNo");
}

int GameDataManager::CurrentPvPMissionNo() {
    return ReadInt("CurrentPvPMissionNo", "GameDataManager.CurrentPvPMissionNo");
}

void GameDataManager::SetCurrentPvPMissionNo(int value) {
    WriteInt("CurrentPvPMissionNo", value, "GameDataManager.CurrentPvPMissionNo");
}

game::GameData* GameDataManager::GameData() {
    // The resources keep the asset for the run; asking them again (a cached look-up) also
    // notices an asset that was unloaded and loads it anew.
    engine::Engine* engine = GameRun::Require("GameDataManager.GameData");
    if (engine == nullptr)
        return nullptr;
    game::GameData* loaded =
        engine->GetResources().Load<game::GameData>(game::GameData::kAssetName);
    // _currentMission points into the asset's own vector, so a changed asset pointer would leave
    // it dangling. It is found again by index: with _lastPlayedMission 4, a reloaded list of 10
    // gives element 4, a list of 3 gives nullptr. A failed load clears both pointers but keeps the
    // index, so a later successful load restores the mission.
    if (loaded != _gameData) {
        _gameData = loaded;
        bool started = loaded != nullptr && _lastPlayedMission >= 0 &&
                       _lastPlayedMission < static_cast<int>(loaded->allClassicMissions.size());
        _currentMission = started ? &loaded->allClassicMissions[_lastPlayedMission] : nullptr;
    }
    return _gameData;
}

// Falls back to a shared empty list, so callers can loop or take the size without a null test. The
// reference otherwise points into the asset and must not be held across a reload.
const std::vector<Mission>& GameDataManager::AllClassicMissions() {
    static const std::vector<Mission> none;
    game::GameData* data = GameData();
    return data != nullptr ? data->allClassicMissions : none;
}

int GameDataManager::TotalClassicMissions() {
    return static_cast<int>(AllClassicMissions().size());
}

void GameDataManager::Init() {
    ShowCash();
}

void GameDataManager::StartClassicMission(int missionNo) {
    // This call also refreshes _gameData through GameData(). If the data cannot be loaded the
    // total is 0 and every number is refused below, which is why _gameData can be dereferenced
    // after the range test.
    int total = TotalClassicMissions();
    if (missionNo < 0 || missionNo >= total) {
        Debug::LogError(engine::Format(
            "GameDataManager.StartClassicMission: there is no classic mission {0} (the "
            "designer data lists {1}, numbered from 0); nothing was started",
            missionNo, total));
        return;
    }
    // The index is kept beside the pointer because GameData() needs it to find the mission again
    // after a reload. The scene name is what LoadClassicLevel loads next, so this method has to
    // run before it.
    _lastPlayedMission = missionNo;
    _currentMission = &_gameData->allClassicMissions[missionNo];
    _activeSceneName = _currentMission->sceneName;
}

void GameDataManager::CompleteClassicMission(int noOfStars) {
    // Called before _currentMission is tested, because it may replace or clear that pointer when
    // the asset has changed.
    if (GameData() == nullptr)
        return;
    if (_currentMission == nullptr) {
        Debug::LogError(
            "GameDataManager.CompleteClassicMission: no classic mission is being played; "
            "call StartClassicMission first. Nothing was recorded");
        return;
    }
    // Fetched before the first write, so without a store neither the mission's cached stars nor
    // any key is touched.
    engine::PlayerPrefs* prefs = GameRun::Prefs("GameDataManager.CompleteClassicMission");
    if (prefs == nullptr)
        return;
    // Counted ahead of the replay test below, so replays add to it as well.
    prefs->SetInt("firstTimeOpen", prefs->GetInt("firstTimeOpen", 0) + 1);
    _currentMission->SetMissionStars(_lastPlayedMission, noOfStars);
    _currentMission->SetMissionUnlock(_lastPlayedMission);
    _currentMission->SetMissionPlayedOnce(_lastPlayedMission);

    int current = CurrentClassicMissionNo();
    // Only finishing the mission at the stored position moves progress. With 10 missions and a
    // stored 4, completing 2 stops here and completing 4 stores 5; completing 9 gives 10, which is
    // cut back to 9, the last valid index.
    if (current != _lastPlayedMission)
        return;  // a replay of an earlier mission moves nothing on
    UIModeSelection::NewClassicMissionAnimation = true;
    current += 1;
    if (current >= TotalClassicMissions())
        current = TotalClassicMissions() - 1;
    SetCurrentClassicMissionNo(current);
}

// An empty name never reaches the scene switcher; whyEmpty completes the logged message with the
// cause that the particular caller knows.
void GameDataManager::LoadOnTop(const std::string& scene, const char* whyEmpty) {
    if (scene.empty()) {
        Debug::LogError(std::string("GameDataManager: nothing to load on top: ") + whyEmpty);
        return;
    }
    SceneSwitcher::LoadSceneOnTop(scene);
}

void GameDataManager::LoadClassicLevel(bool load) {
    if (!load) {
        // Unloads by the recorded name, so this relies on no other load having replaced
        // _activeSceneName since the level went up.
        SceneSwitcher::UnLoadSceneOnTop(_activeSceneName);
        return;
    }
    Debug::LogError("ClassicLevel" + _activeSceneName);
    LoadOnTop(_activeSceneName, "no classic mission was started (call StartClassicMission first)");
}

void GameDataManager::LoadGarageScene(bool load) {
    game::GameData* data = GameData();
    if (data == nullptr)
        return;
    if (!load) {
        // Uses the name from the data rather than _activeSceneName, so the garage can be taken
        // down even after another scene was recorded as active.
        SceneSwitcher::UnLoadSceneOnTop(data->GarageSceneName);
        return;
    }
    _activeSceneName = data->GarageSceneName;
    LoadOnTop(data->GarageSceneName, "GameData.json sets no GarageSceneName");
}

void GameDataManager::LoadBonusScene(bool load) {
    game::GameData* data = GameData();
    if (data == nullptr)
        return;
    if (!load) {
        SceneSwitcher::UnLoadSceneOnTop(_activeSceneName);
        return;
    }
    // Recorded before the load because the unload branch above has only this name to go by. An
    // empty name is recorded too, and LoadOnTop then logs it.
    _activeSceneName = data->BonusSceneName;
    LoadOnTop(data->BonusSceneName, "GameData.json sets no BonusSceneName");
}

void GameDataManager::LoadPvpScene(bool load) {
    game::GameData* data = GameData();
    if (data == nullptr)
        return;
    if (!load) {
        SceneSwitcher::UnLoadSceneOnTop(_activeSceneName);
        return;
    }
    _activeSceneName = data->PvpSceneName;
    LoadOnTop(data->PvpSceneName, "GameData.json sets no PvpSceneName");
}

void GameDataManager::UpdateCash(int value) {
    game::GameData* data = GameData();
    if (data == nullptr)
        return;
    // The sum is passed on as it is: a balance of 500 and a value of -200 sets 300.
    data->SetGameCash(data->GameCash() + value);
    ShowCash();
}

void GameDataManager::SetCashDirectly(int value) {
    game::GameData* data = GameData();
    if (data == nullptr)
        return;
    data->SetGameCash(value);
    ShowCash();
}

// Attaching a display does not call it; it first receives the balance at the next ShowCash, for
// example through Init. Passing an empty function detaches it.
void GameDataManager::SetCashDisplay(std::function<void(int)> display) {
    CashDisplay() = std::move(display);
}

void GameDataManager::ShowCash() {
    // Tested first so that the designer data is not loaded merely to show a balance nobody
    // displays.
    if (!CashDisplay())
        return;
    game::GameData* data = GameData();
    if (data != nullptr)
        CashDisplay()(data->GameCash());
}

// Can run while the bound engine is being destroyed, when no run is current, so it touches only
// statics and asks GameRun for nothing. The index must go together with the pointers, or
// GameData() would revive the old run's mission from the new run's asset.
void GameDataManager::ResetRunState() {
    _activeSceneName.clear();
    _gameData = nullptr;
    _currentMission = nullptr;
    _lastPlayedMission = -1;
    CashDisplay() = nullptr;
}

}  // namespace game

CQ_REGISTER_COMPONENT(game::GameDataManager)
