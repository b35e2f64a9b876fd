// CraneScript: the crane carrier, a vehicle of its own, and the crane's command layer. It
// switches the crane's controls on, passes the level's requests to set the crane for the
// pick and for the drop to the arms, and turns each Pick or Drop press into the pick or the
// drop. A press is honoured once the hook has found a target at all; one pick and one drop
// per level.
#pragma once

#include <functional>

#include "engine/core/reflection.h"
#include "game/truck/vehicle.h"

namespace game {

class CraneHook;
class CranePartsController;
class ObjectDropAreaScript;
class PickableObject;
class TruckScript;

class CraneScript : public Vehicle {
  public:
    engine::Ref<CranePartsController> cranePartsController;
    engine::Ref<CraneHook> craneHook;
    engine::Ref<PickableObject> pickableObject;
    engine::Ref<ObjectDropAreaScript> dropAreaScript;
    bool isPicked = false;
    bool isDropped = false;

    void Init() override;
    void EnableCraneControls();
    void SetCraneForPick(std::function<void()> onComplete);
    void SetCraneForDrop(TruckScript* truckScript, std::function<void()> onComplete);
    void PickDropObject();
    bool IsReadyForPick() const { return !isPicked && !isDropped; }
    bool IsReadyForDrop() const { return isPicked && !isDropped; }

    static void Reflect(engine::Reflector<CraneScript>& r);
    static void ValidateLinks(const CraneScript& crane, engine::FieldProblems& problems);
};

}  // namespace game
