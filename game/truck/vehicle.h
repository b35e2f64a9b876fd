// Vehicle: the game's side of anything the vehicle controller drives (the player's truck, the
// crane carrier). It starts the engine half a second after each switch-on, shows which way the
// truck will move (the front or rear ground projection), stops the vehicle, and keeps the
// collision damage with its smoke stages and the star rating a level ends with.
//
// Damage comes only from real contacts: OnCollisionEnter with the contact's relative speed.
// A counted hit disarms hits for a second (EnableCollision re-arms them by a delayed call),
// hits against the cargo never count, and a vehicle blasts once however often it is hit after.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/vehicle_controller.h"

namespace game {

class Vehicle : public engine::Behaviour {
  public:
    static constexpr float kHitSpeed = 2;       // m/s of relative speed a hit must exceed
    static constexpr float kBlastDamage = 100;  // damage at which the vehicle is destroyed
    static constexpr float kStartDelay = 0.5f;  // seconds from switch-on to the engine start
    static constexpr float kRearmDelay = 1;     // seconds a counted hit disarms hits for

    engine::Ref<engine::GameObject> frontWheelProjector;
    engine::Ref<engine::GameObject> rearWheelProjector;
    engine::Ref<engine::GameObject> statementUI;
    std::vector<engine::Ref<engine::GameObject>> smokeParticles;  // light to heavy

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    virtual void Init() {}
    virtual void UpdateHealthBar() {}
    virtual void Blast() {}

    void SetMaxSpeed(float value);
    void SetMaxSteeringAngle(float value);
    void SetDamageImpact(float value);
    void SetSpeedAsSteeringAngle(float steeringWheelAngle);
    void ChangeProjection();
    engine::Rigidbody* GetRigidBody() const;
    void StopCar(bool toggle);
    engine::VehicleController* GetVehicleController() const { return _vehicleController.Get(); }
    float GetDamage() const { return _damage; }
    int GetStars() const;
    void EnableStatementUI(bool value);

    bool CanHit() const { return _canHit; }
    bool HasBlasted() const { return _blasted; }
    bool InputHeld() const { return _input; }

    static void Reflect(engine::Reflector<Vehicle>& r);
    // Scene data checks: a negative damage impact; a smoke stage that names nothing.
    static void Validate(const Vehicle& vehicle, engine::FieldProblems& problems);
    static void ValidateLinks(const Vehicle& vehicle, engine::FieldProblems& problems);

  protected:
    void DisableDriveProjection();
    // Shows or hides OBJECT when it is set.
    static void Show(const engine::Ref<engine::GameObject>& object, bool value) {
        if (engine::GameObject* shown = object.Get())
            shown->SetActive(value);
    }

    float _damage = 0;
    float _damageImpact = 10;
    bool _input = false;
    engine::Ref<engine::VehicleController> _vehicleController;
    engine::Ref<engine::Rigidbody> _rb;
    bool _gear = false;
    bool _canHit = false;
    int _fire = 0;
    engine::RoutineHandle _cor;

  private:
    engine::Routine StartEngineAfterDelay();
    void EnableCollision();
    void EnableFire();
    void CountHit(const engine::Collision& collision);
    void HitWorker();

    bool _blasted = false;
};

// The star rating of a damage figure: 3 below 20, 2 below 50, otherwise (and for any
// negative figure) 1.
int StarsForDamage(float damage);

}  // namespace game
