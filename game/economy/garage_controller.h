// GarageController: the truck showcase of the garage scene. In normal play (classic mission
// number 2 and above) it shows one unlocked truck at a time with previous and next buttons
// and hosts the customisation screen; before that it plays the welcome: a new player takes
// the first truck (mission 0) or cleans it (mission 1), then plays the mission. It owns the
// stored count of unlocked trucks and the two warning pop-ups the garage's screens raise.
//
// The main menu calls `Init()` each time it shows the garage; the exit button hands back to
// the menu through `UiManager::OnGarageExit`. Managers of other screens are optional: with
// no customisation screen on the garage object, or no menu, those steps are skipped.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"

namespace game {

class CustomisationController;
class TruckUpgrade;

class GarageController : public engine::Behaviour {
  public:
    // The highest truck index there is (six trucks at most: 0..5).
    static constexpr int kMaxTruckIndex = 5;
    // The stored index of the highest unlocked truck.
    static constexpr const char* kUnlockedTrucksKey = "UnlockedTrucks";

    static inline engine::Ref<GarageController> Instance;

    engine::Ref<engine::Button> _prevButton;
    engine::Ref<engine::Button> _nextButton;
    engine::Ref<engine::Button> _exitButton;
    engine::Ref<engine::GameObject> garageUiParent;
    engine::Ref<engine::GameObject> adPlacementsEvni;
    engine::Ref<engine::GameObject> notEnoughCash;   // tween animation "NotEnoughCashTween"
    engine::Ref<engine::GameObject> adNotAvailable;  // tween animation "NoAvailableTween"
    engine::Ref<engine::GameObject> truckProgression;
    engine::Ref<engine::GameObject> _unlockVfx;
    std::vector<engine::Ref<engine::GameObject>> _trucks;  // showcase objects, unlock order
    engine::Ref<engine::GameObject> _unlockCamera;
    engine::Ref<engine::GameObject> tempTruck;  // the welcome's truck, with a rigid body
    engine::Ref<engine::GameObject> cleaningParticles;
    engine::MaterialRef dirtyMat;
    engine::MaterialRef clearMat;
    engine::Ref<engine::MeshRenderer> firstTruckRenderer;
    engine::Ref<engine::GameObject> buyPanel;
    engine::Ref<engine::GameObject> firstPlayPanel;
    engine::Ref<engine::GameObject> cleaningLoadingPanel;
    engine::Ref<engine::GameObject> repairingPanel;

    // The stored index of the highest unlocked truck, 0..5. A stored value outside that
    // range, or one that is not a number, is logged and read clamped (0 for text).
    static int UnlockedTrucks();
    // Stores VALUE clamped to 0..5.
    static void SetUnlockedTrucks(int value);
    // The shown truck's index, 0..5 (not stored).
    static int CurrentSelectedTruck();
    static void SetCurrentSelectedTruck(int value);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Prepares the garage for the current progress: the showcase or the welcome.
    void Init();
    void EnableCashNotEnough();
    void EnableAdNotAvailable();
    // Shows the truck at the current index and hands it to the customisation screen.
    void ShowSelectedTruck();
    void OnExit();

    // The welcome panels' buttons.
    void BuyFirstTruck();
    void CleanTheTruck();
    void OnFirstPlay();

    static void Reflect(engine::Reflector<GarageController>& r);

  private:
    static inline int _currentSelectedTruck = 0;

    void ChangeTruck(int step);
    void RefreshStepButtons();
    void HideShowcaseTrucks();
    engine::Routine PurchaseRoutine();
    engine::Routine CleaningRoutine();

    engine::Ref<CustomisationController> _customisationController;
};

}  // namespace game
