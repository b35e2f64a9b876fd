// Driver: how the player drives the truck along the planned line: where to steer (a point
// a little ahead on the line, further the faster it goes), how fast (the road's bends
// ahead, braking in time for them, slower near what it passes close by), and when to hold
// back for a mover whose sweep crosses the line until the way is clear for as long as the
// truck takes to pass. A truck that is stuck against something backs off and tries again.
// It decides in game time only; a look allocates nothing.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "tools/autoplay/lane_plan.h"
#include "tools/autoplay/obstacles.h"
#include "tools/autoplay/route.h"

namespace autoplay {

// The truck's handling, as a player who has driven it knows it.
struct TruckHandling {
    float wheelbase = 4;
    float maxSteerAngle = 30;           // degrees at full lock
    float highSpeedSteerFactor = 0.5f;  // share of the lock left at top speed
    float maxSpeed = 14;                // m/s
};

// What the eyes tell the driver at each look.
struct DriveView {
    glm::vec2 position{0};  // the truck on the ground (x, z)
    glm::vec2 forward{0, 1};
    float speed = 0;  // m/s forwards
    float steer = 0;  // the steering the controls give now, -1..1 (the wheel picture)
    float time = 0;   // game time
};

// What the hands should do.
struct DriveCommand {
    float steer = 0;  // -1 full left .. 1 full right
    bool gas = false;
    bool brake = false;  // also reverses from a standstill
};

class Driver {
  public:
    static constexpr float kCruise = 10;      // m/s on a clear straight
    static constexpr float kNearSpeed = 6;    // m/s passing close by something
    static constexpr float kLateral = 2.5f;   // m/s^2 of sideways pull taken in a bend
    static constexpr float kBraking = 3.5f;   // m/s^2 planned for slowing down
    static constexpr float kFinishSpeed = 6;  // m/s entering the finish

    void Begin(const TruckHandling& handling, const TruckShape& shape);
    DriveCommand Look(const DriveView& view, const Route& route, const LanePlan& plan,
                      const std::vector<Obstacle>& obstacles);

    float Station() const { return _place.station; }
    float Offset() const { return _place.offset; }
    // What the driver holds back for now ("a mover to pass"), or null when it drives on.
    const char* HoldingBack() const { return _holdingBack; }
    // The plan found no way past something that stands still across the road ahead.
    bool RoadBlocked() const { return _roadBlocked; }
    const TruckShape& Shape() const { return _shape; }

  private:
    float LockAt(float speed) const;  // degrees of wheel lock at SPEED
    float SpeedFor(float curvature) const;
    float SpeedAllowed(const DriveView& view, const Route& route, const LanePlan& plan,
                       const std::vector<Obstacle>& obstacles);
    // The speed that stops in time for a mover crossing the line ahead (cruise when none).
    float SpeedForMovers(const DriveView& view, const Route& route, const LanePlan& plan,
                         const std::vector<Obstacle>& obstacles);
    bool ClearToPass(const Obstacle& o, float enter, float leave, float laneL0, float laneL1) const;

    TruckHandling _handling;
    TruckShape _shape;
    RoutePlace _place;
    float _lastSpeed = 0;
    const char* _holdingBack = nullptr;
    std::vector<uint8_t> _committed;  // per obstacle: the truck has gone for the gap it leaves
    bool _roadBlocked = false;
    // Backing off from where it is stuck.
    float _stuckSince = -1;
    float _reverseUntil = -1;
    float _reverseSteer = 0;
};

}  // namespace autoplay
