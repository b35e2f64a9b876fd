// Steering for a point ahead on the line, a speed for the bends and the movers, and
// backing off when stuck.
#include "tools/autoplay/driver.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace autoplay {

namespace {

constexpr float kStuckSeconds = 2.5f;          // s of gas without moving before backing off
constexpr float kReverseSeconds = 1.6f;        // s backing off
constexpr float kMoverMemory = 6;              // s a mover still counts as one after it stopped
constexpr float kMoverClearance = 0.8f;        // m kept from a mover's side
constexpr float kWorkerMoverClearance = 2.5f;  // m kept from a walking worker's side
constexpr float kWorkerGap = 8;                // m kept before a walking worker's way
constexpr float kMoverGap = 1.5f;              // m kept before and after a mover along the road
constexpr float kNearGap = 1.2f;               // m of side room under which the truck slows
constexpr float kPassMargin = 1.0f;            // s more a mover's way must stay clear
constexpr float kTouchRoom = 0.3f;             // m beside the truck a mover in front must keep
constexpr float kCommitDistance = 3;           // m before a sweep (past braking) the truck commits
constexpr float kRampSpeed = 4.5f;     // m/s over a change of slope (the bumper meets the road)
constexpr float kSlopeChange = 0.03f;  // change of grade per metre that counts as one

// Where a back-and-forth mover's centre is after T s: from AT at SPEED, turning back at
// LOW and HIGH (the ends of its seen sweep).
float PingPong(float at, float speed, float t, float low, float high) {
    const float span = high - low;
    if (span < 1e-3f)
        return at;
    float u = std::fmod(at + speed * t - low, 2 * span);
    if (u < 0)
        u += 2 * span;
    return low + (u > span ? 2 * span - u : u);
}

// The truck drives on from SPEED with the gas down: metres covered after T s, and the
// seconds it takes to cover D m (a loaded truck picks up speed slowly, up to the cruise).
constexpr float kPassAccel = 1.5f;  // m/s^2 planned for, below what the trucks do
float Covered(float t, float speed, float cruise) {
    speed = std::clamp(speed, 0.0f, cruise);
    const float rising = (cruise - speed) / kPassAccel;
    if (t <= rising)
        return speed * t + 0.5f * kPassAccel * t * t;
    return speed * rising + 0.5f * kPassAccel * rising * rising + cruise * (t - rising);
}
float TimeToCover(float d, float speed, float cruise) {
    if (d <= 0)
        return 0;
    speed = std::clamp(speed, 0.0f, cruise);
    const float rising = (cruise - speed) / kPassAccel;
    const float risingDistance = (speed + cruise) * 0.5f * rising;
    if (d <= risingDistance)
        return (-speed + std::sqrt(speed * speed + 2 * kPassAccel * d)) / kPassAccel;
    return rising + (d - risingDistance) / cruise;
}

}  // namespace

void Driver::Begin(const TruckHandling& handling, const TruckShape& shape) {
    _handling = handling;
    _shape = shape;
    _place = RoutePlace{0, 0, -1};
    _holdingBack = nullptr;
    _stuckSince = -1;
    _reverseUntil = -1;
    _committed.clear();
}

float Driver::LockAt(float speed) const {
    const float share = _handling.maxSpeed > 0
                            ? std::clamp(std::abs(speed) / _handling.maxSpeed, 0.0f, 1.0f)
                            : 0.0f;
    const float lock =
        _handling.maxSteerAngle * (1.0f + (_handling.highSpeedSteerFactor - 1.0f) * share);
    return std::clamp(lock, 1.0f, 89.0f);
}

float Driver::SpeedFor(float curvature) const {
    const float k = std::abs(curvature);
    const float cruise = std::min(kCruise, 0.85f * _handling.maxSpeed);
    if (k < 1e-4f)
        return cruise;
    const float pull = std::sqrt(kLateral / k);
    // The steering closes with speed: the bend must stay wider than the circle the truck
    // can still turn on, with a margin.
    const float need = glm::degrees(std::atan(_handling.wheelbase * k / 0.8f));
    const float full = std::clamp(_handling.maxSteerAngle, 1.0f, 89.0f);
    const float closing = 1.0f - _handling.highSpeedSteerFactor;
    float steerable = cruise;
    if (need >= full)
        steerable = 2;
    else if (closing > 0)
        steerable = (1.0f - need / full) / closing * _handling.maxSpeed;
    return std::clamp(std::min({pull, steerable, cruise}), 2.0f, cruise);
}

bool Driver::ClearToPass(const Obstacle& o, float enter, float leave, float laneL0,
                         float laneL1) const {
    const float halfL = (o.now.l1 - o.now.l0) * 0.5f, halfS = (o.now.s1 - o.now.s0) * 0.5f;
    const float atL = (o.now.l0 + o.now.l1) * 0.5f, atS = (o.now.s0 + o.now.s1) * 0.5f;
    const float cruise = std::min(kCruise, 0.85f * _handling.maxSpeed);
    for (float t = enter; t <= leave; t += 0.1f) {
        const float l = PingPong(atL, o.speedL, t, o.sweep.l0 + halfL, o.sweep.l1 - halfL);
        const float s = PingPong(atS, o.speedS, t, o.sweep.s0 + halfS, o.sweep.s1 - halfS);
        const float truckS = _place.station + Covered(t, _lastSpeed, cruise);
        const bool alongside = s + halfS + kMoverGap > truckS - _shape.rear &&
                               s - halfS - kMoverGap < truckS + _shape.front;
        if (alongside && l + halfL > laneL0 && l - halfL < laneL1)
            return false;
    }
    return true;
}

float Driver::SpeedForMovers(const DriveView& view, const Route& route, const LanePlan& plan,
                             const std::vector<Obstacle>& obstacles) {
    const float cruise = std::min(kCruise, 0.85f * _handling.maxSpeed);
    float allowed = cruise;
    const float station = _place.station;
    if (_committed.size() != obstacles.size())
        _committed.assign(obstacles.size(), 0);  // once: the obstacles are gathered once
    for (size_t i = 0; i < obstacles.size(); ++i) {
        const Obstacle& o = obstacles[i];
        if (!o.collider || !o.everMoved || view.time - o.lastMoved > kMoverMemory)
            continue;
        const float zoneStart = o.sweep.s0 - _shape.front - kMoverGap;
        const float zoneEnd = o.sweep.s1 + _shape.rear + kMoverGap;
        if (zoneEnd < station) {
            _committed[i] = 0;  // passed; a loop of the road may bring it back
            continue;
        }
        if (zoneStart > route.Length())
            continue;
        const float side = _shape.halfWidth + (o.worker ? kWorkerMoverClearance : kMoverClearance);
        const float lane =
            plan.OffsetAt(std::clamp((o.sweep.s0 + o.sweep.s1) * 0.5f, 0.0f, route.Length()));
        const float laneL0 = lane - side, laneL1 = lane + side;
        if (o.sweep.l1 < laneL0 || o.sweep.l0 > laneL1)
            continue;
        const float ahead = zoneStart - station;
        if (ahead <= 0) {
            // Already in its sweep: go on through, unless it stands right before the nose.
            // A mover (not a worker, who may stop dead) leaving the truck's way is let go.
            const float body0 = lane - _shape.halfWidth - kTouchRoom;
            const float body1 = lane + _shape.halfWidth + kTouchRoom;
            const float centre = (o.now.l0 + o.now.l1) * 0.5f;
            const bool leaving = !o.worker && ((centre < lane && o.speedL < -0.2f) ||
                                               (centre > lane && o.speedL > 0.2f));
            const bool inFront = o.now.s0 < station + _shape.front + 3 && o.now.s1 > station &&
                                 o.now.l1 > body0 && o.now.l0 < body1 && !leaving;
            if (inFront) {
                allowed = 0;
                _holdingBack = "a mover in front of the truck to move off";
            }
            continue;
        }
        // Once the truck has gone for a gap it keeps going: slowing in the sweep is the worst.
        if (_committed[i])
            continue;
        const float enter = TimeToCover(ahead, view.speed, cruise);
        const float leave = TimeToCover(zoneEnd - station, view.speed, cruise) + kPassMargin;
        if (ClearToPass(o, enter, leave, laneL0, laneL1)) {
            const float v = std::max(0.0f, view.speed);
            // A worker may stop dead in the way: never gone for blindly.
            if (!o.worker && ahead < v * v / (2 * kBraking) + kCommitDistance)
                _committed[i] = 1;
            continue;
        }
        // A walking worker stops where they are once a truck comes near: wait well back, so
        // they finish crossing instead of stopping in the way.
        const float wait = o.worker ? std::max(1.0f, ahead - (kWorkerGap - kMoverGap)) : ahead;
        const float stop = std::sqrt(2 * kBraking * std::max(0.0f, wait - 1.0f));
        if (stop < allowed) {
            allowed = stop;
            _holdingBack = o.worker ? "a worker to cross" : "a mover to pass";
        }
    }
    return allowed;
}

float Driver::SpeedAllowed(const DriveView& view, const Route& route, const LanePlan& plan,
                           const std::vector<Obstacle>& obstacles) {
    const float cruise = std::min(kCruise, 0.85f * _handling.maxSpeed);
    const float station = _place.station;
    const float v = std::abs(view.speed);
    float allowed = cruise;
    // The bends of the planned line ahead, with room to brake for each.
    const float horizon = v * v / (2 * kBraking) + 8;
    for (float d = 0; d <= horizon; d += 1) {
        const float s = station + _shape.front + d;
        if (s > route.Length())
            break;
        const glm::vec2 a = route.PointAt(s - 2, plan.OffsetAt(s - 2));
        const glm::vec2 b = route.PointAt(s, plan.OffsetAt(s));
        const glm::vec2 c = route.PointAt(s + 2, plan.OffsetAt(s + 2));
        const float span = glm::distance(a, b) + glm::distance(b, c);
        if (span < 1e-3f)
            continue;
        const float k = TurnBetween(b - a, c - b) / (span * 0.5f);
        float vc = SpeedFor(k);
        const float before = (route.HeightAt(s) - route.HeightAt(s - 2)) / 2;
        const float after = (route.HeightAt(s + 2) - route.HeightAt(s)) / 2;
        if (std::abs(after - before) / 2 > kSlopeChange)
            vc = std::min(vc, kRampSpeed);
        allowed = std::min(allowed, std::sqrt(vc * vc + 2 * kBraking * d));
    }
    // Slower past what the line passes close by.
    for (const Obstacle& o : obstacles) {
        if (!o.collider || o.now.s1 < station - _shape.rear)
            continue;
        const float ahead = o.now.s0 - (station + _shape.front);
        if (ahead > horizon)
            continue;
        const float lane =
            plan.OffsetAt(std::clamp((o.now.s0 + o.now.s1) * 0.5f, 0.0f, route.Length()));
        const float gap =
            std::max(o.now.l0 - (lane + _shape.halfWidth), (lane - _shape.halfWidth) - o.now.l1);
        if (gap < kNearGap) {
            allowed = std::min(
                allowed, std::sqrt(kNearSpeed * kNearSpeed + 2 * kBraking * std::max(0.0f, ahead)));
        }
    }
    // No way past: stop before it rather than drive into it, and wait for it to clear.
    _roadBlocked = plan.BlockedAt() > station;
    if (_roadBlocked) {
        allowed = std::min(
            allowed, std::sqrt(2 * kBraking * std::max(0.0f, plan.BlockedAt() - station - 1)));
        _holdingBack = "a way past what stands across the road";
    }
    const float toEnd = std::max(0.0f, route.Length() - station);
    allowed = std::min(allowed, std::sqrt(kFinishSpeed * kFinishSpeed + 2 * kBraking * toEnd));
    return std::min(allowed, SpeedForMovers(view, route, plan, obstacles));
}

DriveCommand Driver::Look(const DriveView& view, const Route& route, const LanePlan& plan,
                          const std::vector<Obstacle>& obstacles) {
    DriveCommand command;
    _place = route.Locate(view.position, _place.segment);
    _lastSpeed = view.speed;
    _holdingBack = nullptr;
    if (view.time < _reverseUntil) {
        command.brake = true;
        command.steer = _reverseSteer;
        _holdingBack = "the truck to back off from where it was stuck";
        return command;
    }

    // Steer for the point on the line a look-ahead in front (pure pursuit).
    const float v = view.speed;
    const float lookAhead = std::clamp(3.0f + 0.55f * std::abs(v), 4.5f, 13.0f);
    const float aim = _place.station + lookAhead;
    const glm::vec2 target = route.PointAt(aim, plan.OffsetAt(aim));
    const glm::vec2 toTarget = target - view.position;
    if (glm::length(toTarget) > 1e-3f) {
        const float alpha = TurnBetween(view.forward, glm::normalize(toTarget));
        const float wheel = std::atan(2 * _handling.wheelbase * std::sin(alpha) / lookAhead);
        command.steer = std::clamp(glm::degrees(wheel) / LockAt(v), -1.0f, 1.0f);
    }

    const float speed = SpeedAllowed(view, route, plan, obstacles);
    command.gas = v < speed - 0.3f;
    command.brake = v > speed + 0.8f && v > 0.5f;

    // Gas without moving, and nothing to wait for: stuck against something.
    if (command.gas && std::abs(v) < 0.3f && _holdingBack == nullptr) {
        if (_stuckSince < 0) {
            _stuckSince = view.time;
        } else if (view.time - _stuckSince > kStuckSeconds) {
            _reverseUntil = view.time + kReverseSeconds;
            _reverseSteer = -command.steer;
            _stuckSince = -1;
        }
    } else {
        _stuckSince = -1;
    }
    return command;
}

}  // namespace autoplay
