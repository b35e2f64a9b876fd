// TruckScript: the player's truck in a classic level. Through the level's phases it is
// loaded by the crane (kinematic, no player control, the drop area shown), secured (one side's
// rope ends offered at a time with that side's camera), then handed to the player for the
// drive; it shows its damage on the HUD's health bar, blasts at full damage and can fail the
// level by being overloaded (the wheels come off).
//
// Overload rule: each truck type has a rated load (kg, `ratedLoad`); cargo heavier than that
// breaks the truck as soon as it is set on the truck for securing.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "game/data/truck_level_detail.h"
#include "game/data/truck_type.h"
#include "game/truck/vehicle.h"

namespace game {

class PickableObject;
class Rope;

class TruckScript : public Vehicle {
  public:
    static constexpr float kMarkerHideDelay = 2;  // s after the drive start
    static constexpr float kBlastShake = 3, kBlastShakeTime = 0.5f;
    static constexpr float kEffectLift = 2;       // effects spawn this far above the truck
    static constexpr float kEffectLifetime = 10;  // s

    TruckType truckType = TruckType::Truck1;
    TruckLevelDetail currentTruckDetail;
    engine::Ref<engine::Transform> objectHolder;
    engine::Ref<PickableObject> myPickableObject;
    engine::Ref<engine::Rigidbody> trailerRb;
    std::vector<engine::Ref<Rope>> allRopeHooks;
    glm::vec3 camRot{0};
    glm::vec3 camOffset{0};
    float ratedLoad = 0;  // kg the truck carries; heavier cargo overloads it

    void InitTruck();
    void ReadyForLoading();
    void EnableTruckSecuringPart(PickableObject* pickableObject);
    void ChangeTruckSide();
    void UpdateHooks();
    void ReadyForDrive();
    void ReadyForDriveOnly();
    void AssignRopeTarget();
    void OverloadFail();
    // True when CARGO_WEIGHT is above the rated load.
    bool IsOverloadedBy(float cargoWeight) const { return cargoWeight > ratedLoad; }

    void Init() override {}
    void UpdateHealthBar() override;
    void Blast() override;

    int Side() const { return _side; }

    bool IsOverloaded() const { return _overloaded; }

    static void Reflect(engine::Reflector<TruckScript>& r);
    // Scene data checks: a rated load that is not above zero; side cameras 0 and 1 and
    // every listed rope end must name an object.
    static void Validate(const TruckScript& truck, engine::FieldProblems& problems);
    static void ValidateLinks(const TruckScript& truck, engine::FieldProblems& problems);

  private:
    engine::Routine OverloadRoutine();
    void ParentCargoAgain();
    // Said once each: the operation cannot work without side cameras or a cargo.
    bool HasSideCameras();
    bool HasCargo(const char* operation);

    int _side = 0;
    bool _overloaded = false;
    bool _reportedNoSideCamera = false;
    bool _reportedNoCargo = false;
};

}  // namespace game
