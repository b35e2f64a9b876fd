// AITruck: the computer-driven truck of the race. A thin wrapper over its vehicle controller
// and waypoint driver: it starts the engine half a second after each switch-on, picks its top
// speed (exactly 10 in the player's first race, a random 10 to 12 afterwards), and is released
// for the race or frozen at its end.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/waypoint_driver.h"

namespace game {

class AITruck : public engine::Behaviour {
  public:
    static constexpr float kFirstRaceSpeed = 10;  // m/s in the player's first race
    static constexpr float kMinSpeed = 10;        // m/s, the later races' range
    static constexpr float kMaxSpeed = 12;
    static constexpr float kStartDelay = 0.5f;  // seconds from switch-on to the engine start

    engine::Ref<engine::VehicleController> vehicleController;
    engine::Ref<engine::WaypointDriver> aiDriver;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::GameObject> statemanetUI;  // the state marker over the cab

    void OnEnable() override;

    // Lets the truck race: this component, the controller and the driver on, the body
    // physical, the state marker shown.
    void ReadyForDriveOnly();
    // true: freezes the body and switches the controller and the driver off (the race is
    // over); false: frees the body again. Without a body, nothing.
    void StopCar(bool toggle);

    // The top speed picked at the last switch-on.
    float TopSpeed() const { return _topSpeed; }

    static void Reflect(engine::Reflector<AITruck>& r);

  private:
    engine::Routine StartEngineAfterDelay();

    engine::RoutineHandle _cor;
    float _topSpeed = 0;
    bool _toldMissing = false;  // a missing controller or driver is said once
};

}  // namespace game
