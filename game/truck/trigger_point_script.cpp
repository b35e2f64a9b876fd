// The finish and parking areas: who arrived, and what their arrival does.
#include "game/truck/trigger_point_script.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/type_of.h"
#include "game/crane/crane_script.h"
#include "game/crane/feedback_texts_canvas.h"
#include "game/flow/game_controller.h"
#include "game/modes/bonus_level_controller.h"
#include "game/modes/pvp_level_controller.h"
#include "game/truck/ai_truck.h"
#include "game/truck/camera_controller.h"
#include "game/truck/truck_script.h"
#include "game/truck/vehicle_of.h"

namespace game {

// Turns collider overlaps into the outcome of a level area. Enter and exit events first drop stale
// entries, then update two occupant lists: objects tagged as tyres, and the vehicles that
// VehicleFor accepts for the area's type. For crane parking both events check the latch again from
// those lists; for the other types a vehicle's first collider leads straight to Reached. The
// public tyres list mirrors _tyres, and its size is what the latch is given.
CQ_REGISTER_COMPONENT(TriggerPointScript)

void TriggerPointScript::Reflect(engine::Reflector<TriggerPointScript>& r) {
    r.Field("triggerType", &TriggerPointScript::triggerType)
        .Field("OnReachAction", &TriggerPointScript::OnReachAction)
        .Field("hudElement", &TriggerPointScript::hudElement)
        .Field("tyres", &TriggerPointScript::tyres);
}

void TriggerPointScript::Awake() {
    engine::ScreenMarker* marker = hudElement.Get();
    if (marker != nullptr && !marker->target)
        marker->target = transform;
    // Starting capacities that spare the trigger events allocations, not limits on what fits.
    _tyres.Reserve(8);
    _vehicles.Reserve(16);
    tyres.reserve(8);
}

// Filters by area type: a truck in a crane spot, or a rival at a classic finish, gives null and so
// never enters _vehicles.
engine::GameObject* TriggerPointScript::VehicleFor(const engine::Collider& other) const {
    switch (triggerType) {
        case TriggerType::CraneParking:
            if (CraneScript* crane = VehicleOf<CraneScript>(other))
                return crane->gameObject;
            break;
        case TriggerType::TruckParking:
        case TriggerType::TruckParkingBonus:
            if (TruckScript* truck = VehicleOf<TruckScript>(other))
                return truck->gameObject;
            break;
        case TriggerType::TruckParkingPvP:
            if (TruckScript* truck = VehicleOf<TruckScript>(other))
                return truck->gameObject;
            if (AITruck* rival = VehicleOf<AITruck>(other))
                return rival->gameObject;
            break;
        case TriggerType::None:
            break;
    }
    return nullptr;
}

void TriggerPointScript::DropGone() {
    // The mirror is filtered only when _tyres lost something. A tyre that lost one of two
    // colliders still passes Contains and stays listed.
    if (_tyres.DropGone()) {
        std::erase_if(tyres, [this](const engine::Ref<engine::GameObject>& tyre) {
            return !tyre || !_tyres.Contains(*tyre);
        });
    }
    _vehicles.DropGone();
}

void TriggerPointScript::OnTriggerEnter(engine::Collider* other) {
    if (other == nullptr)
        return;
    // Not left to the DropGone inside Enter, because that one does not trim tyres: a tyre coming
    // back with a new shape would then be listed twice.
    DropGone();
    engine::GameObject& object = *other->gameObject;
    if (object.CompareTag("tyre") && _tyres.Enter(object, *other))
        tyres.emplace_back(&object);
    engine::GameObject* vehicle = VehicleFor(*other);
    const bool arrived = vehicle != nullptr && _vehicles.Enter(*vehicle, *other);
    // Checked on every entry, not just on an arrival, since the last tyre may come in after the
    // crane.
    if (triggerType == TriggerType::CraneParking)
        CheckCraneParked();
    else if (arrived)
        Reached(*vehicle);
}

void TriggerPointScript::OnTriggerExit(engine::Collider* other) {
    if (other == nullptr)
        return;
    DropGone();
    if (engine::GameObject* tyre = _tyres.Exit(*other)) {
        std::erase_if(tyres, [tyre](const engine::Ref<engine::GameObject>& listed) {
            return listed.Get() == tyre;
        });
    }
    // The result is not needed because leaving has no action of its own, but the entry must go so
    // that coming back counts as an arrival.
    _vehicles.Exit(*other);
    if (triggerType == TriggerType::CraneParking)
        CheckCraneParked();
}

void TriggerPointScript::CheckCraneParked() {
    engine::GameObject* crane = _vehicles.First();
    // The dereference relies on Update returning true only when it was told that a crane is
    // inside.
    if (_parking.Update(crane != nullptr, static_cast<int>(tyres.size())))
        CraneParked(*crane);
}

void TriggerPointScript::CraneParked(engine::GameObject& crane) {
    if (CraneScript* script = crane.GetComponent<CraneScript>())
        script->EnableCraneControls();
    if (CameraController* cameras = CameraController::instance.Get()) {
        if (engine::GameObject* craneCamera = cameras->objectLoadCam.Get())
            craneCamera->SetActive(true);
    }
    if (FeedbackTextsCanvas* feedback = FeedbackTextsCanvas::instance.Get())
        feedback->ShowPopUpMsg(true, kPraiseTime);
    OnReachAction.Invoke();
}

void TriggerPointScript::Reached(engine::GameObject& vehicle) {
    switch (triggerType) {
        case TriggerType::TruckParking:
            if (GameController* level = GameController::instance.Get())
                level->LevelComplete();
            break;
        case TriggerType::TruckParkingBonus:
            if (BonusLevelController* bonus = BonusLevelController::instance.Get())
                bonus->CompleteBonusLevel();
            break;
        case TriggerType::TruckParkingPvP:
            // VehicleFor lets just two kinds into a race area, so a vehicle without a TruckScript
            // is the rival.
            if (vehicle.GetComponent<TruckScript>() != nullptr) {
                if (PvPLevelController* race = PvPLevelController::instance.Get())
                    race->CompletePvPLevel();
                Debug::Log("Check Trruck");
            } else {
                if (PvPLevelController* race = PvPLevelController::instance.Get())
                    race->LevelFailed();
                Debug::Log("Check AI");
            }
            break;
        case TriggerType::CraneParking:
        case TriggerType::None:
            // Returns instead of breaking, so OnReachAction below is skipped; for crane parking
            // CraneParked invokes it.
            return;
    }
    OnReachAction.Invoke();
}

}  // namespace game
