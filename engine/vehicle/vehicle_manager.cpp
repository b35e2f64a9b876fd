// Vehicle manager: player input per frame, vehicles and wheels before each step.
#include "engine/vehicle/vehicle_manager.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/physics/physics_module.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/wheel_collider.h"
#include "engine/vehicle/wheel_vehicle.h"

namespace engine {

// Ties the driving side of one engine run to the physics world. Player input is read at frame
// start, torques are worked out and pushed to the wheels before each physics step, and wheel sets
// no longer needed are dropped at frame end. Wheel sets are owned here and found by body id, while
// controllers and wheels are held as raw pointers, so each must be unregistered before it is
// destroyed.
VehicleManager::VehicleManager() {
    _vehicles.reserve(8);
    _wheels.reserve(32);
}

VehicleManager::~VehicleManager() {
    // The sets were built on the world, so they go while the manager is still attached to it.
    _wheelSets.clear();
    if (_world != nullptr)
        _world->RemoveStepListener(this);
}

VehicleManager& VehicleManager::Of(Engine& engine) {
    if (VehicleManager* manager = engine.GetModule<VehicleManager>())
        return *manager;
    PhysicsModule& physics = engine.GetOrAddModule<PhysicsModule>();
    VehicleManager& manager = engine.AddModule<VehicleManager>();
    // Set only here; until then WheelsOf and ColliderOf answer null.
    manager._world = &physics.World();
    // Listening before any wheel set exists puts the torques ahead of the wheels' own step.
    manager._world->AddStepListener(&manager);
    return manager;
}

WheelVehicle* VehicleManager::FindWheels(BodyId body) const {
    // A detached set stays in the list until OnEndFrame, so it is skipped here.
    for (const auto& set : _wheelSets) {
        if (set->IsAttached() && set->Chassis() == body)
            return set.get();
    }
    return nullptr;
}

WheelVehicle* VehicleManager::WheelsOf(BodyId body) {
    if (_world == nullptr || !_world->IsValid(body) || _world->IsStepping())
        return nullptr;
    if (WheelVehicle* set = FindWheels(body))
        return set;
    // The vector holds pointers, so growing it leaves WheelVehicle addresses handed out earlier
    // valid.
    _wheelSets.push_back(std::make_unique<WheelVehicle>(*_world, body));
    return _wheelSets.back().get();
}

VehicleController* VehicleManager::ActivePlayerVehicle() const {
    return _active.Get();
}

void VehicleManager::SetActivePlayerVehicle(VehicleController* vehicle) {
    _active = vehicle;
}

Collider* VehicleManager::ColliderOf(ShapeId shape) const {
    return _world != nullptr ? static_cast<Collider*>(_world->ShapeUserData(shape)) : nullptr;
}

void VehicleManager::Register(VehicleController& vehicle) {
    if (std::find(_vehicles.begin(), _vehicles.end(), &vehicle) == _vehicles.end()) {
        _vehicles.push_back(&vehicle);
    }
}

void VehicleManager::Unregister(VehicleController& vehicle) {
    _vehicles.erase(std::remove(_vehicles.begin(), _vehicles.end(), &vehicle), _vehicles.end());
}

void VehicleManager::Register(WheelCollider& wheel) {
    if (std::find(_wheels.begin(), _wheels.end(), &wheel) == _wheels.end())
        _wheels.push_back(&wheel);
}

void VehicleManager::Unregister(WheelCollider& wheel) {
    _wheels.erase(std::remove(_wheels.begin(), _wheels.end(), &wheel), _wheels.end());
}

void VehicleManager::OnFrameStart() {
    _input.Update(GetEngine().input, GetEngine().time.unscaledDeltaTime);
}

void VehicleManager::OnPreStep(float dt) {
    // Controllers go first because PushCommand reads the torques as they stand; the other way
    // round, wheels would act on the previous step's values.
    for (VehicleController* vehicle : _vehicles)
        vehicle->Drive(dt);
    for (WheelCollider* wheel : _wheels)
        wheel->PushCommand();
}

void VehicleManager::OnEndFrame() {
    // Wheel sets of bodies that are gone, or that lost all their wheels.
    _wheelSets.erase(std::remove_if(_wheelSets.begin(), _wheelSets.end(),
                                    [](const std::unique_ptr<WheelVehicle>& set) {
                                        // WheelCollider looks its set up by body id on each use,
                                        // so dropping one here leaves it no stale pointer.
                                        return !set->IsAttached() || set->WheelCount() == 0;
                                    }),
                     _wheelSets.end());
}

}  // namespace engine
