// WaypointDriver: drives its object's vehicle along an ordered list of waypoints. It steers
// towards a point a little way ahead on the path, holds a target speed, slows down before
// tight turns (and before the last point, where it stops), or goes round again when the
// path loops. Corners are planned for the vehicle's own turning circle: it slows to a speed
// at which it keeps nearly full lock and swings wide before turning in, so a long truck
// stays as close to the path as a short one. It drives through VehicleController::SetInput.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/core/transform.h"
#include "engine/vehicle/vehicle_controller.h"

namespace engine {

class Transform;
class VehicleController;

class WaypointDriver : public Behaviour {
  public:
    std::vector<Ref<Transform>> waypoints;
    Ref<Transform> waypointContainer;  // its children are the waypoints when the list is empty
    float targetSpeed = 10;            // m/s
    float lookAheadTime = 0.6f;        // s: the steering aims this far ahead at the current speed
    float minLookAhead = 4;            // m; never less than 1.25 turning radii either
    float reachDistance = 4;           // m: a waypoint counts as passed this close
    float braking = 3;                 // m/s^2 the driver plans to slow down with
    float cornerSpeedFactor = 0.4f;    // share of the target speed left for a right-angle turn
    bool loop = false;

    int CurrentWaypoint() const { return _current; }
    bool IsFinished() const { return _finished; }
    int Laps() const { return _laps; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    static void Reflect(Reflector<WaypointDriver>& r) {
        r.Field("waypoints", &WaypointDriver::waypoints)
            .Field("waypointContainer", &WaypointDriver::waypointContainer)
            .Field("targetSpeed", &WaypointDriver::targetSpeed)
            .Field("lookAheadTime", &WaypointDriver::lookAheadTime)
            .Field("minLookAhead", &WaypointDriver::minLookAhead)
            .Field("reachDistance", &WaypointDriver::reachDistance)
            .Field("braking", &WaypointDriver::braking)
            .Field("cornerSpeedFactor", &WaypointDriver::cornerSpeedFactor)
            .Field("loop", &WaypointDriver::loop)
            .Check(&WaypointDriver::Validate);
    }
    static void Validate(const WaypointDriver& driver, FieldProblems& problems);

  private:
    void CollectPoints();
    glm::vec3 Point(int index) const;
    int Previous(int index) const;  // the point before INDEX on the path (-1: the start)
    glm::vec3 SteerPoint(int index, float radius) const;
    int Count() const { return static_cast<int>(_points.size()); }

    Ref<VehicleController> _vehicle;
    std::vector<Ref<Transform>> _points;
    glm::vec3 _start{0.0f};
    int _current = 0;
    int _laps = 0;
    bool _finished = false;
};

}  // namespace engine
