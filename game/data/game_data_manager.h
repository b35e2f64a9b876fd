// GameDataManager: the progress store. Static operations over the bound run's preference
// store (see game_run.h) hold the cash balance, the current mission of each mode and the
// results of classic missions, and switch the scene loaded on top of the main scene. The
// component itself sits in the main scene only to show the loaded asset on its first frame.
//
// Stored keys (integers): "GameCash", "CurrentClassicMissionNo", "CurrentBonusMissionNo",
// "CurrentPvPMissionNo", "firstTimeOpen", and the mission keys of mission.h.
// Run-only state (not saved): the loaded asset, the mission being played and the name of
// the scene on top.
#pragma once

#include <functional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"
#include "game/data/game_data.h"

namespace game {

class GameDataManager : public engine::Behaviour {
  public:
    void Start() override;

    static int CurrentClassicMissionNo();
    static int CurrentBonusMissionNo();
    static void SetCurrentBonusMissionNo(int value);
    static int CurrentPvPMissionNo();
    static void SetCurrentPvPMissionNo(int value);

    // The designer data, loaded on first use from the bound run's resources; nullptr (with
    // the problems logged) when it cannot be loaded.
    static class GameData* GameData();
    static const std::vector<Mission>& AllClassicMissions();
    static int TotalClassicMissions();
    static const std::string& ActiveSceneName() { return _activeSceneName; }
    // The classic mission being played, or nullptr before one is started.
    static Mission* CurrentClassicMission() { return _currentMission; }

    // Shows the balance in the main menu, if one is there.
    static void Init();
    // Makes MISSIONNO the mission being played (no scene is loaded here). A number outside
    // the mission list is refused with a logged error and nothing changes.
    static void StartClassicMission(int missionNo);
    // Records the result of the mission being played: stars, unlock, played once, the
    // completion count, and the next mission when this was the furthest one reached (which
    // also raises UIModeSelection::NewClassicMissionAnimation, so the mission list reveals
    // the next card).
    static void CompleteClassicMission(int noOfStars);
    static void LoadClassicLevel(bool load);
    static void LoadGarageScene(bool load);
    static void LoadBonusScene(bool load);
    static void LoadPvpScene(bool load);
    // Adds VALUE (negative for a purchase; no floor) to the balance and shows it.
    static void UpdateCash(int value);
    static void SetCashDirectly(int value);

    // The main menu's cash counter (its SetCashAmount), set by the menu when it wakes and
    // cleared when it goes; "the main-menu manager exists" exactly when it is set.
    static void SetCashDisplay(std::function<void(int)> display);
    static void ResetRunState();

    static void Reflect(engine::Reflector<GameDataManager>&) {}

  private:
    static void ShowCash();
    static void SetCurrentClassicMissionNo(int value);
    static void LoadOnTop(const std::string& scene, const char* whyEmpty);

    class GameData* _gameDataPreview = nullptr;  // for inspection in a state dump or debugger

    static inline std::string _activeSceneName;
    static inline class GameData* _gameData = nullptr;
    static inline Mission* _currentMission = nullptr;
    static inline int _lastPlayedMission = -1;  // -1: none started in this run
};

}  // namespace game
