// VehicleManager: the vehicle controller's side of a run. It holds the active player
// vehicle (the only one that takes player input), the player's driving input and the
// mobile input mode, and the wheel sets of the bodies that have wheels. At the start of
// every frame it reads the player's input; before every physics step it lets each vehicle
// controller work out its wheel torques and hands every wheel's torques to the simulation.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/engine_module.h"
#include "engine/core/object.h"
#include "engine/physics/physics_world.h"
#include "engine/vehicle/driving_input.h"

namespace engine {

class Collider;
class Engine;
class VehicleController;
class WheelCollider;
class WheelVehicle;

class VehicleManager : public EngineModule, public PhysicsStepListener {
  public:
    VehicleManager();
    ~VehicleManager() override;

    // The manager of ENGINE's run (made on first use, after the physics module, so that it
    // goes before it at shutdown).
    static VehicleManager& Of(Engine& engine);

    VehicleController* ActivePlayerVehicle() const;
    void SetActivePlayerVehicle(VehicleController* vehicle);
    DrivingInput& PlayerInput() { return _input; }
    MobileInputMode InputMode() const { return _input.Mode(); }
    // Also shows the mode's steering controls on the on-screen set in use.
    void SetInputMode(MobileInputMode mode) { _input.SetMode(mode); }

    // The wheel set of BODY, made on first use (never while the world steps).
    WheelVehicle* WheelsOf(BodyId body);
    // The wheel set of BODY if it has one.
    WheelVehicle* FindWheels(BodyId body) const;

    // The collider of a shape the wheels touch (null for none).
    Collider* ColliderOf(ShapeId shape) const;

    void Register(VehicleController& vehicle);
    void Unregister(VehicleController& vehicle);
    void Register(WheelCollider& wheel);
    void Unregister(WheelCollider& wheel);

    void OnFrameStart() override;
    void OnPreStep(float dt) override;
    void OnEndFrame() override;

  private:
    PhysicsWorld* _world = nullptr;
    Ref<VehicleController> _active;
    DrivingInput _input;
    std::vector<std::unique_ptr<WheelVehicle>> _wheelSets;
    std::vector<VehicleController*> _vehicles;
    std::vector<WheelCollider*> _wheels;
};

}  // namespace engine
