// The wheels of one body, simulated by Bullet's btRaycastVehicle: each wheel is a ray
// from its mounting point down, a spring and damper, and a tyre that drives, brakes and
// steers. A body with wheels and no engine (a trailer) simply rolls.
//
// Wheels are named by small stable ids. Commands (motor force, brake force, steering)
// stay in force until changed; the simulated state is updated after every step. While
// the body is kinematic or static the wheels only follow it (no forces, no NaN from a
// massless chassis).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/physics_world.h"
#include "engine/vehicle/wheel_settings.h"

class btRaycastVehicle;

namespace engine {

class WheelVehicle : public PhysicsStepListener {
  public:
    WheelVehicle(PhysicsWorld& world, BodyId chassis);
    ~WheelVehicle() override;
    WheelVehicle(const WheelVehicle&) = delete;
    WheelVehicle& operator=(const WheelVehicle&) = delete;

    BodyId Chassis() const { return _chassis; }
    bool IsAttached() const { return _attached; }

    // MOUNT is the top of the suspension in the chassis's own space; the wheel hangs below
    // it along the chassis's down axis. Returns the wheel's id, or -1 with a reason.
    int AddWheel(const WheelSettings& settings, const glm::vec3& mount,
                 std::string* error = nullptr);
    bool UpdateWheel(int id, const WheelSettings& settings, const glm::vec3& mount,
                     std::string* error = nullptr);
    void RemoveWheel(int id);
    void SetWheelEnabled(int id, bool enabled);
    bool IsValid(int id) const;
    int WheelCount() const;  // live wheels, enabled or not
    // Wheel ids run from 0 to WheelIdEnd() - 1; IsValid tells which are live.
    int WheelIdEnd() const { return static_cast<int>(_wheels.size()); }
    float ChassisMass() const { return _world.Mass(_chassis); }
    int GroundedWheelCount() const;
    const WheelSettings& Settings(int id) const;

    // Newtons at the tyre; steering in degrees, positive turns right.
    void SetCommand(int id, float motorForce, float brakeForce, float steerDegrees);
    const WheelState& State(int id) const;

    // Speed along the chassis's forward axis (m/s, negative when reversing).
    float ForwardSpeed() const;
    // Wheel rays pass through this body (a trailer and its tractor ignore each other).
    void IgnoreBody(BodyId body);

    void OnPreStep(float dt) override;
    void OnPostStep(float dt) override;
    void OnBodyChanged(BodyId body) override;
    void OnBodyDestroyed(BodyId body) override;

  private:
    class Raycaster;
    class Action;
    struct Wheel {
        bool alive = false;
        bool enabled = true;
        WheelSettings settings;
        glm::vec3 mount{0.0f};
        float motorForce = 0, brakeForce = 0, steerDegrees = 0;
        int bulletIndex = -1;
        float spin = 0;  // radians, kept across rebuilds
        WheelState state;
    };

    void Rebuild();
    void UpdateAction(float step);
    void ReadStates();
    void Detach();

    PhysicsWorld& _world;
    BodyId _chassis;
    bool _attached = false;
    std::unique_ptr<Raycaster> _raycaster;
    std::unique_ptr<btRaycastVehicle> _vehicle;
    std::unique_ptr<Action> _action;
    std::vector<Wheel> _wheels;
    std::vector<BodyId> _ignored;
    static const WheelState kNoState;
    static const WheelSettings kNoSettings;
};

}  // namespace engine
