// WaypointDriver: pure-pursuit steering along the path with a planned speed.
#include "engine/vehicle/waypoint_driver.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/type_of.h"
#include "engine/vehicle/vehicle_controller.h"

namespace engine {
namespace {

glm::vec3 Flat(glm::vec3 v) {
    return {v.x, 0.0f, v.z};
}

// Turn from direction A to B about the vertical, in degrees; positive turns right.
float SignedAngle(glm::vec3 a, glm::vec3 b) {
    const float cross = a.z * b.x - a.x * b.z;
    const float dot = a.x * b.x + a.z * b.z;
    return glm::degrees(std::atan2(cross, dot));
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

    // Pass waypoints: when close, or once past the end of the segment leading to them.
    for (int guard = 0; guard < Count() && !last; ++guard) {
        const glm::vec3 from = Flat(Point(_current == 0 && _laps == 0 ? -1 : _current - 1));
        const glm::vec3 to = Flat(Point(_current));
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

    // The aim: a point LOOKAHEAD metres along the path from where the vehicle is on it.
    // Aiming about one and a quarter turning radii ahead starts a right-angle turn where the
    // tightest arc round it begins, which keeps closest to the path.
    const float lookAhead =
        std::max({minLookAhead, 1.25f * vehicle->TurningRadius(), std::abs(speed) * lookAheadTime});
    glm::vec3 from = Flat(Point(_current == 0 && _laps == 0 ? -1 : _current - 1));
    glm::vec3 to = Flat(Point(_current));
    glm::vec3 seg = to - from;
    const float segLength = std::max(glm::length(seg), 1e-4f);
    float along =
        std::clamp(glm::dot(position - from, seg) / segLength, 0.0f, segLength) + lookAhead;
    glm::vec3 aim = to;
    int index = _current;
    while (true) {
        if (along <= segLength || (last && index == _current)) {
            aim = from + seg * (std::min(along, segLength) / segLength);
            break;
        }
        along -= segLength;
        if (!loop && index + 1 >= Count()) {
            aim = to;
            break;
        }
        from = to;
        ++index;
        to = Flat(Point(index));
        seg = to - from;
        const float length = std::max(glm::length(seg), 1e-4f);
        if (along <= length) {
            aim = from + seg * (along / length);
            break;
        }
        along -= length;
        from = to;
        ++index;
        to = Flat(Point(index));
        seg = to - from;
        aim = to;
        break;
    }

    DriveInput input;
    const float angle = SignedAngle(forward, aim - position);
    input.steer = std::clamp(angle / std::max(vehicle->maxSteerAngle, 1.0f), -1.0f, 1.0f);

    // Planned speed: the target, less before a sharp turn, nothing at the last point.
    float wanted = targetSpeed;
    const glm::vec3 next = Flat(Point(_current));
    const float toNext = glm::length(next - position);
    if (last) {
        wanted = std::min(wanted, std::sqrt(2.0f * braking * std::max(0.0f, toNext - 1.0f)));
        if (toNext < reachDistance && std::abs(speed) < 0.5f)
            _finished = true;
    } else {
        const glm::vec3 in = next - Flat(Point(_current == 0 && _laps == 0 ? -1 : _current - 1));
        const glm::vec3 out = Flat(Point(_current + 1)) - next;
        const float turn = std::abs(SignedAngle(in, out));
        const float share = std::clamp(1.0f - (1.0f - cornerSpeedFactor) * turn / 90.0f,
                                       cornerSpeedFactor * 0.5f, 1.0f);
        const float corner = targetSpeed * share;
        // Slow enough by the time the aim swings round the corner, a look-ahead before it.
        const float room = std::max(0.0f, toNext - lookAhead);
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
