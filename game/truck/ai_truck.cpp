// The computer truck's switch-on, release and freeze.
#include "game/truck/ai_truck.h"

#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/type_of.h"
#include "game/data/game_data_manager.h"

namespace game {

// Sets up and controls the computer's truck through three components on its own object. Each
// switch-on looks them up, picks a top speed, hands it to both the controller and the driver, and
// schedules the engine start in a coroutine. ReadyForDriveOnly and StopCar then act through the
// same references, and each use checks for null, so a truck with a part missing still uses the
// parts it has.
void AITruck::OnEnable() {
    vehicleController = GetComponent<engine::VehicleController>();
    aiDriver = GetComponent<engine::WaypointDriver>();
    // The flag keeps repeated switch-ons from logging the same error again. When both parts are
    // missing, the message names the VehicleController only.
    if ((!vehicleController || !aiDriver) && !_toldMissing) {
        _toldMissing = true;
        Debug::LogError(engine::Format(
            "AITruck on '{0}' has no {1} on its object, so it cannot drive; add one beside it",
            gameObject->Path(), !vehicleController ? "VehicleController" : "WaypointDriver"));
    }
    // The first race is one the player can win; later ones vary the opponent a little.
    _topSpeed = GameDataManager::CurrentPvPMissionNo() == 0
                    ? kFirstRaceSpeed
                    : GetEngine().random.Range(kMinSpeed, kMaxSpeed);
    // The controller's limit and the driver's target must agree, so one picked value goes to both:
    // a draw of 11.3 sets maxSpeed and targetSpeed to 11.3.
    if (engine::VehicleController* controller = vehicleController.Get())
        controller->maxSpeed = _topSpeed;
    // The driver aims for the truck's own top speed, slowing only for corners.
    if (engine::WaypointDriver* driver = aiDriver.Get())
        driver->targetSpeed = _topSpeed;
    rb = GetComponent<engine::Rigidbody>();
    // A wait left from an earlier switch-on is dropped, so switching off and on within half a
    // second starts the engine once, counted from the latest switch-on.
    if (_cor)
        StopCoroutine(_cor);
    _cor = StartCoroutine(StartEngineAfterDelay());
}

engine::Routine AITruck::StartEngineAfterDelay() {
    co_await engine::Seconds{kStartDelay};
    // The reference is resolved after the wait, not before it, since the controller may have gone
    // in the meantime.
    if (engine::VehicleController* controller = vehicleController.Get())
        controller->StartEngine();
}

void AITruck::ReadyForDriveOnly() {
    SetEnabled(true);
    if (engine::VehicleController* controller = vehicleController.Get())
        controller->SetEnabled(true);
    if (engine::WaypointDriver* driver = aiDriver.Get())
        driver->SetEnabled(true);
    if (engine::Rigidbody* body = rb.Get())
        body->isKinematic = false;
    if (engine::GameObject* marker = statemanetUI.Get())
        marker->SetActive(true);
}

void AITruck::StopCar(bool toggle) {
    engine::Rigidbody* body = rb.Get();
    if (body == nullptr)
        return;
    // Releasing affects the body alone. After StopCar(true) and then StopCar(false) the truck can
    // be moved by physics again, but it does not drive until ReadyForDriveOnly turns the
    // controller and driver back on.
    if (!toggle) {
        // None clears all constraints, including any the body had before it was frozen.
        body->constraints = engine::RigidbodyConstraints::None;
        return;
    }
    body->constraints = engine::RigidbodyConstraints::FreezeAll;
    if (engine::VehicleController* controller = vehicleController.Get())
        controller->SetEnabled(false);
    if (engine::WaypointDriver* driver = aiDriver.Get())
        driver->SetEnabled(false);
}

void AITruck::Reflect(engine::Reflector<AITruck>& r) {
    r.Field("vehicleController", &AITruck::vehicleController)
        .Field("aiDriver", &AITruck::aiDriver)
        .Field("rb", &AITruck::rb)
        .Field("statemanetUI", &AITruck::statemanetUI)
        .Method("ReadyForDriveOnly", &AITruck::ReadyForDriveOnly)
        .Method("StopCar", &AITruck::StopCar);
}

}  // namespace game

CQ_REGISTER_COMPONENT(game::AITruck)
