// CraneTestGround: the crane_test scene's driver, for test grounds only. A crane level's
// controller starts play on the player's tap and moves it from phase to phase (pick, drop,
// securing, drive); the test ground has no controller, so this component does those steps
// itself on its on-screen buttons (and keys), calling only the crane's, the truck's and the
// cockpit's own operations, and shows a readout of the phase, the ropes tied, the damage and
// a failure. No level uses it.
//
// Keys: Enter starts, R offers the other truck side, M drives off. The readout's text is
// rebuilt only when something it shows changes; steady frames allocate nothing.
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/reflection.h"
#include "engine/ui/text.h"

namespace game {

class CraneScript;
class PickableObject;
class TruckScript;

class CraneTestGround : public engine::Behaviour {
  public:
    enum class Phase { Waiting, Picking, Dropping, Securing, Driving };

    engine::Ref<TruckScript> truck;            // empty: the level's truck
    engine::Ref<CraneScript> crane;            // empty: the level's crane
    engine::Ref<PickableObject> cargo;         // the cargo the crane is to load
    engine::Ref<engine::GameObject> craneRig;  // the crane's parent object, hidden after the drop
    engine::Ref<engine::GameObject> startCamera;  // the overview until Start
    engine::Ref<engine::GameObject> startButton;
    engine::Ref<engine::GameObject> changeSideButton;
    engine::Ref<engine::GameObject> driveButton;
    engine::Ref<engine::GameObject> drivingControls;  // shown for the drive only
    engine::Ref<engine::Text> readout;

    void Start() override;
    void Update() override;

    // The level's tap-to-start: the truck waits for the load, the crane turns to the cargo;
    // once picked it turns to the truck, once dropped the rig goes and securing begins.
    void StartLoading();
    // The truck offers its other side's rope ends (shown after the first rope is tied).
    void ChangeSide();
    // The truck is handed to the player with the cargo held by its ropes (shown once every
    // rope end is tied).
    void Drive();

    Phase CurrentPhase() const { return _phase; }
    // Rope ends of the truck tied to the cargo, and how many there are.
    int AttachedRopes() const;
    int TotalRopes() const;

    static void Reflect(engine::Reflector<CraneTestGround>& r);

  private:
    TruckScript* Truck() const;
    CraneScript* Crane() const;
    PickableObject* Cargo() const;
    void OnPicked();
    void OnDropped();
    void ShowButtons();
    void UpdateReadout();

    Phase _phase = Phase::Waiting;
    // What the readout shows now; -1 before it was first written.
    int _shownPhaseState = -1;
    int _shownAttached = -1;
    int _shownTotal = -1;
    long _shownDamage = -1;
    int _shownFailure = -1;
};

}  // namespace game
