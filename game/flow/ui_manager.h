// UiManager: the main menu of the persistent main scene. It owns every move between the
// menu and the scene on top of it (garage backdrop, classic level, bonus level, race), each
// behind the transition screen; runs the level-completed and level-failed sequences that
// follow a level; shows the cash balance; opens the shop and the settings; keeps the shop's
// and garage's notification marks. On its first frame it runs the start-up loading, loading
// the garage backdrop under it.
//
// Screens of later parts of the game are optional here: with no shop (`_uiShop` unset) the
// shop buttons show the coming-soon note, and with no garage the menu shows the mode
// selection where it would open the garage.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/ui/text.h"
#include "game/flow/ui_loading_rounded.h"

namespace game {

class ComingSoonToast;
class UILevelComplete;
class UILevelFail;
class UIModeSelection;
class UIShop;

class UiManager : public engine::Behaviour {
  public:
    static inline engine::Ref<UiManager> Instance;

    engine::Ref<UILevelComplete> _uiLevelComplete;
    engine::Ref<UILevelFail> _uiLevelFail;
    engine::Ref<UIModeSelection> _uiModeSelection;
    engine::Ref<UIShop> _uiShop;  // none until the shop is in the game
    engine::Ref<engine::Text> _mainCashText;
    engine::Ref<engine::GameObject> _setting;
    engine::Ref<engine::GameObject> _noAdButton;
    engine::Ref<engine::GameObject> _shopNotifyIcon;
    engine::Ref<engine::GameObject> _garageNotifyIcon;
    std::vector<std::string> _shopNotifications;    // pending keys, no duplicates
    std::vector<std::string> _garageNotifications;  // pending keys, no duplicates
    // The menu's top bar (cash, shop, settings, garage): hidden while a level is played, so
    // it never covers the level's own buttons, and shown again for the result's cash.
    engine::Ref<engine::GameObject> _topBar;
    engine::Ref<ComingSoonToast> _comingSoon;
    // The publisher's store page that the more-games button opens (http or https).
    std::string moreGamesUrl;

    UIShop* UiShop() const;
    void SetUiShop(UIShop* shop);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The level's result (level controller, cargo on the ground).
    void LevelCompleted(int damage, int stars);
    void LevelFailed();
    void SetCashAmount(int value);

    // Scene moves, each behind one transition.
    void GotoMainAfterLevelCompleteScreen();
    void RestartGameplay(const std::string& sceneName);
    void GotoMainMapScene(const std::string& sceneName);
    void OnGarage();
    void OnGarageExit();
    void StartClassicMission(int missionNo);
    void GoToBonusLevel();
    void GoToPvPLevel();

    void ShowMainCanvas();
    void OnSetting(bool value);
    void OnMoreGames();
    void OpenShop();
    void OpenShopCash();
    void OpenNoAdsBundles();
    void CloseShop();
    void PurchasedNoAd();

    void AddNotification(const std::string& type, const std::string& notify);
    void FreeNotifications(const std::string& type);
    void CheckNotification();

    static void Reflect(engine::Reflector<UiManager>& r);
    static void Validate(const UiManager& menu, engine::FieldProblems& problems);
    static void ValidateLinks(const UiManager& menu, engine::FieldProblems& problems);

  private:
    engine::Routine LevelCompletedRoutine(int damage, int stars);
    engine::Routine LevelFailedRoutine();
    engine::Routine UnloadLevelLater();
    void RecordResult(int damage, int stars);
    // A scene move: COVERED runs while the transition covers the screen, UNCOVERED once it
    // is gone. Without a transition screen the move is skipped.
    void Move(std::function<void()> covered, std::function<void()> uncovered);
    // Hides the menu's screens and the dressing and puts LOAD's scene on top in place of
    // the garage backdrop.
    void LeaveForPlay(void (*load)(bool));
    void ShowDressing(bool value);
    void ShowTopBar(bool value);
    void ShowComingSoon(const std::string& what);
    // Whether SCENE (a mode's scene from the designer data) is in the game; if not, the play
    // screen stays with the note that WHAT is coming.
    bool CanPlay(const std::string& scene, const std::string& what);
    // Opens the garage where there is one, else the mode selection.
    void OpenGarageOrMenu();
    std::vector<std::string>* NotificationsOf(const std::string& type);
    engine::GameObject* MarkOf(const std::string& type) const;
};

}  // namespace game
