// WaypointDriver: pure-pursuit steering along the path with a planned speed.
#include "engine/vehicle/waypoint_driver.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/type_of.h"
#include "engine/vehicle/vehicle_controller.h"

namespace engine {
namespace {

// Share of the inward cut of a corner's tightest arc that the driver swings wide by first.
// Half would even the two out on paper; a real vehicle cuts deeper than that arc, since its
// steering takes time to wind on.
constexpr float kSwingWide = 0.6f;
// The aim runs this many turning circles (at the present speed) ahead: the turn then
// starts about where the tightest arc round a right angle begins.
constexpr float kLookAheadRadii = 1.15f;

glm::vec3 Flat(glm::vec3 v) {
    return {v.x, 0.0f, v.z};
}

// Turn from direction A to B about the vertical, in degrees; positive turns right.
float SignedAngle(glm::vec3 a, glm::vec3 b) {
    const float cross = a.z * b.x - a.x * b.z;
    const float dot = a.x * b.x + a.z * b.z;
    return glm::degrees(std::atan2(cross, dot));
}

// The wheel lock VEHICLE has at SPEED: its steering closes towards highSpeedSteerFactor of
// full lock at top speed, as its drivetrain does.
float LockAt(const VehicleController& vehicle, float speed) {
    const float share =
        vehicle.maxSpeed > 0 ? std::clamp(std::abs(speed) / vehicle.maxSpeed, 0.0f, 1.0f) : 0.0f;
    const float lock =
        vehicle.maxSteerAngle * (1.0f + (vehicle.highSpeedSteerFactor - 1.0f) * share);
    return std::clamp(lock, 1.0f, 89.0f);
}

// The tightest circle VEHICLE can drive at SPEED (m).
float RadiusAt(const VehicleController& vehicle, float speed) {
    return vehicle.Wheelbase() / std::tan(glm::radians(LockAt(vehicle, speed)));
}

// The speed up to which VEHICLE keeps nearly all of its lock, so it still turns on about
// its tightest circle: the steering closes with speed, and a truck with a wide turning
// circle cuts the most into a corner if it takes it any faster.
float TightTurnSpeed(const VehicleController& vehicle) {
    constexpr float slack = 1.09f;  // the circle at that speed over the tightest one
    const float full = std::clamp(vehicle.maxSteerAngle, 1.0f, 89.0f);
    const float closing = 1.0f - vehicle.highSpeedSteerFactor;
    if (closing <= 0 || vehicle.maxSpeed <= 0)
        return std::numeric_limits<float>::max();
    const float needed = glm::degrees(std::atan(std::tan(glm::radians(full)) / slack));
    return std::max(0.5f, (1.0f - needed / full) / closing * vehicle.maxSpeed);
}

void CheckAbove(const char* field, float value, float least, FieldProblems& problems) {
    if (!(value > least) || !std::isfinite(value))
        problems.Add(field, Format("{0} {1} must be above {2}", field, value, least));
}

}  // namespace

void WaypointDriver::Validate(const WaypointDriver& d, FieldProblems& problems) {
    CheckAbove("targetSpeed", d.targetSpeed, 0, problems);
    CheckAbove("reachDistance", d.reachDistance, 0, problems);
    CheckAbove("braking", d.braking, 0, problems);
    if (!(d.lookAheadTime >= 0) || !std::isfinite(d.lookAheadTime))
        problems.Add("lookAheadTime",
                     Format("lookAheadTime {0} cannot be negative", d.lookAheadTime));
    if (!(d.minLookAhead >= 0) || !std::isfinite(d.minLookAhead))
        problems.Add("minLookAhead", Format("minLookAhead {0} cannot be negative", d.minLookAhead));
    if (!(d.cornerSpeedFactor > 0 && d.cornerSpeedFactor <= 1)) {
        problems.Add(
            "cornerSpeedFactor",
            Format("cornerSpeedFactor {0} must be above 0 and at most 1", d.cornerSpeedFactor));
    }
}

void WaypointDriver::Awake() {
    _vehicle = GetComponent<VehicleController>();
    if (!_vehicle) {
        Debug::LogError(
            Format("WaypointDriver on '{0}' needs a VehicleController on the same "
                   "object; it drives nothing.",
                   gameObject->Path()));
    }
}

void WaypointDriver::OnEnable() {
    CollectPoints();
    _start = transform->Position();
    _current = 0;
    _finished = false;
    // The driver works the pedals; the gearbox stays in first.
    if (VehicleController* vehicle = _vehicle.Get()) {
        vehicle->ShiftGear(0);
        vehicle->SetNeutral(false);
    }
}

void WaypointDriver::OnDisable() {
    if (VehicleController* vehicle = _vehicle.Get())
        vehicle->SetInput({});
}

void WaypointDriver::CollectPoints() {
    _points.clear();
    for (const Ref<Transform>& point : waypoints) {
        if (point)
            _points.push_back(point);
    }
    if (_points.empty() && waypointContainer) {
        Transform* container = waypointContainer.Get();
        for (int i = 0; i < container->ChildCount(); ++i)
            _points.push_back(container->GetChild(i));
    }
}

glm::vec3 WaypointDriver::Point(int index) const {
    if (index < 0)
        return _start;
    const Transform* point = _points[static_cast<size_t>(index % Count())].Get();
    return point != nullptr ? point->Position() : _start;
}

int WaypointDriver::Previous(int index) const {
    if (index > 0)
        return index - 1;
    // The first point is reached from the start on the first lap, from the last one after.
    return loop && _laps > 0 ? Count() - 1 : -1;
}

// A vehicle that cannot turn on the spot takes a corner on an arc that cuts inside it;
// steering for a point a little outside the corner swings it wide first, so it strays a
// smaller distance either side of the path instead of far inside. The wider the vehicle's
// turning circle, the wider it swings.
glm::vec3 WaypointDriver::SteerPoint(int index, float radius) const {
    const glm::vec3 p = Flat(Point(index));
    if (index < 0 || (!loop && index >= Count() - 1))
        return p;
    const glm::vec3 in = p - Flat(Point(Previous(index)));
    const glm::vec3 out = Flat(Point(index + 1)) - p;
    const float inLength = glm::length(in), outLength = glm::length(out);
    if (inLength < 1e-3f || outLength < 1e-3f)
        return p;
    const glm::vec3 a = in / inLength, b = out / outLength;
    const glm::vec3 outward = a - b;
    const float cosHalf = std::sqrt(std::max(0.0f, 0.5f * (1.0f + glm::dot(a, b))));
    if (glm::length(outward) < 1e-3f || cosHalf < 0.25f)
        return p;  // straight on, or nearly a U-turn
    // The tightest arc round a turn of angle A cuts radius x (1 - cos A/2) inside both legs.
    const float wide =
        std::min(kSwingWide * radius * (1.0f - cosHalf), 0.25f * std::min(inLength, outLength));
    return p + glm::normalize(outward) * (wide / cosHalf);
}

void WaypointDriver::FixedUpdate() {
    VehicleController* vehicle = _vehicle.Get();
    if (vehicle == nullptr)
        return;
    if (Count() == 0 || _finished) {
        DriveInput stop;
        stop.handbrake = true;
        vehicle->SetInput(stop);
        return;
    }
    const glm::vec3 position = Flat(transform->Position());
    const glm::vec3 forward = glm::normalize(Flat(transform->Forward()) + glm::vec3(0, 0, 1e-6f));
    const float speed = vehicle->Speed();
    const bool last = !loop && _current == Count() - 1;
    // The arc this vehicle turns a corner on, at the speed it slows to for a right angle.
    const float tightSpeed = TightTurnSpeed(*vehicle);
    const float cornerRadius =
        RadiusAt(*vehicle, std::min(targetSpeed * cornerSpeedFactor, tightSpeed));
    auto at = [&](int index) { return SteerPoint(index, cornerRadius); };
    auto real = [&](int index) { return Flat(Point(index)); };

    // Pass waypoints: when close, or once past the end of the segment leading to them.
    for (int guard = 0; guard < Count() && !last; ++guard) {
        const glm::vec3 from = real(Previous(_current));
        const glm::vec3 to = real(_current);
        const glm::vec3 seg = to - from;
        const float t = glm::dot(position - from, seg) / std::max(glm::dot(seg, seg), 1e-6f);
        if (glm::length(to - position) > reachDistance && t < 1.0f)
            break;
        ++_current;
        if (loop && _current >= Count()) {
            _current = 0;
            ++_laps;
        }
        if (!loop && _current == Count() - 1)
            break;
    }

    // The aim: a point LOOKAHEAD metres along the path from where the vehicle is on it
    // (towards each corner's wide point; from a corner on, along the real leg). The
    // look-ahead grows with speed: the steering closes as the vehicle goes faster, so its
    // turning circle, and the time it needs, grow.
    const float lookAhead = std::max({minLookAhead, kLookAheadRadii * RadiusAt(*vehicle, speed),
                                      std::abs(speed) * lookAheadTime});
    glm::vec3 from = real(Previous(_current));
    glm::vec3 to = at(_current);
    glm::vec3 seg = to - from;
    float segLength = std::max(glm::length(seg), 1e-4f);
    float along =
        std::clamp(glm::dot(position - from, seg) / segLength, 0.0f, segLength) + lookAhead;
    glm::vec3 aim = to;
    // Walks at most two segments on; a look-ahead longer than that aims at their end.
    for (int index = _current, steps = 0;; ++steps) {
        if (along <= segLength || (last && index == _current)) {
            aim = from + seg * (std::min(along, segLength) / segLength);
            break;
        }
        if (steps == 2 || (!loop && index + 1 >= Count())) {
            aim = to;
            break;
        }
        along -= segLength;
        from = real(index);
        ++index;
        to = at(index);
        seg = to - from;
        segLength = std::max(glm::length(seg), 1e-4f);
    }

    DriveInput input;
    const float angle = SignedAngle(forward, aim - position);
    input.steer = std::clamp(angle / std::max(vehicle->maxSteerAngle, 1.0f), -1.0f, 1.0f);

    // Planned speed: the target, less before a sharp turn, nothing at the last point.
    float wanted = targetSpeed;
    const glm::vec3 next = at(_current);
    const float toNext = glm::length(next - position);
    if (last) {
        wanted = std::min(wanted, std::sqrt(2.0f * braking * std::max(0.0f, toNext - 1.0f)));
        if (toNext < reachDistance && std::abs(speed) < 0.5f)
            _finished = true;
    } else {
        const glm::vec3 in = Flat(Point(_current)) - Flat(Point(Previous(_current)));
        const glm::vec3 out = Flat(Point(_current + 1)) - Flat(Point(_current));
        const float turn = std::abs(SignedAngle(in, out));
        const float share = std::clamp(1.0f - (1.0f - cornerSpeedFactor) * turn / 90.0f,
                                       cornerSpeedFactor * 0.5f, 1.0f);
        // Sharp turns no faster than the vehicle keeps its lock.
        const float sharp = std::clamp(turn / 90.0f, 0.0f, 1.0f);
        const float corner =
            std::min(targetSpeed * share,
                     targetSpeed + (std::min(targetSpeed, tightSpeed) - targetSpeed) * sharp);
        // Slow enough by the time the turn begins: a look-ahead, or the arc this vehicle
        // needs, before the corner, whichever is further.
        const float room = std::max(0.0f, toNext - std::max(lookAhead, 1.25f * cornerRadius));
        wanted = std::min(wanted, std::sqrt(corner * corner + 2.0f * braking * room));
        // And no faster than the corner speed while still turning hard.
        const float turning = std::clamp(std::abs(angle) / 45.0f, 0.0f, 1.0f);
        wanted = std::min(wanted, targetSpeed + (corner - targetSpeed) * turning);
    }
    const float error = wanted - speed;
    if (error > 0) {
        input.throttle = std::clamp(0.2f + 0.4f * error, 0.0f, 1.0f);
    } else if (error < -0.5f) {
        input.brake = std::clamp(-0.3f * error, 0.0f, 1.0f);
    }
    if (_finished) {
        input = {};
        input.handbrake = true;
    }
    vehicle->SetInput(input);
}

}  // namespace engine

CQ_REGISTER_COMPONENT(engine::WaypointDriver)
