// Camera switch zones.
#include "game/truck/camera_changer_trigger.h"

#include "engine/core/type_of.h"
#include "game/crane/crane_script.h"
#include "game/truck/truck_script.h"
#include "game/truck/vehicle_of.h"

namespace game {

// Invokes OnReachAction when a vehicle of the chosen kind drives into the zone. VehicleFor turns a
// collider into its vehicle, and _vehicles remembers who is inside and decides whether an entry is
// new, so exits must reach it too.
CQ_REGISTER_COMPONENT(CameraChangerTrigger)

void CameraChangerTrigger::Reflect(engine::Reflector<CameraChangerTrigger>& r) {
    r.Field("triggerType", &CameraChangerTrigger::triggerType)
        .Field("OnReachAction", &CameraChangerTrigger::OnReachAction);
}

void CameraChangerTrigger::Awake() {
    _vehicles.Reserve(16);
}

engine::GameObject* CameraChangerTrigger::VehicleFor(const engine::Collider& other) const {
    switch (triggerType) {
        // Each zone kind accepts one vehicle type: a crane in a ForTruck zone yields null, and a
        // None zone never fires.
        case TriggerType::ForTruck:
            if (TruckScript* truck = VehicleOf<TruckScript>(other))
                return truck->gameObject;
            break;
        case TriggerType::ForCrane:
            if (CraneScript* crane = VehicleOf<CraneScript>(other))
                return crane->gameObject;
            break;
        case TriggerType::None:
            break;
    }
    return nullptr;
}

void CameraChangerTrigger::OnTriggerEnter(engine::Collider* other) {
    if (other == nullptr)
        return;
    engine::GameObject* vehicle = VehicleFor(*other);
    // Enter also records the collider, so when a truck's second collider follows its first, the
    // listeners are not invoked again.
    if (vehicle != nullptr && _vehicles.Enter(*vehicle, *other))
        OnReachAction.Invoke();
}

void CameraChangerTrigger::OnTriggerExit(engine::Collider* other) {
    // No vehicle test is made here; the collider is passed on whatever it belongs to.
    if (other != nullptr)
        _vehicles.Exit(*other);
}

}  // namespace game
