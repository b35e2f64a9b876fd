// Virtual camera maths: exponential damping and gradient-noise shake.
#include "engine/render/virtual_camera.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/transform.h"
#include "engine/render/camera_brain.h"

namespace engine {
namespace {

// ln(100): after dampTime seconds 1% of the gap is left.
constexpr float kLn100 = 4.60517f;

// Position and angle reach of a shake of amplitude 1.
constexpr float kShakeMetres = 0.1f;
constexpr float kShakeDegrees = 1.0f;

// Each step can be undone in 32 bits, so different inputs never collide; 0 stays 0.
std::uint32_t Hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Slope in [-1, 1] at lattice point i of stream `seed`.
float Gradient(std::int32_t i, std::uint32_t seed) {
    // The multiplication binds before the xor. A negative i wraps around in the unsigned cast, so
    // lattice points below zero work too.
    const std::uint32_t h = Hash(static_cast<std::uint32_t>(i) * 0x9E3779B9U ^ Hash(seed));
    // The low 24 bits fit a float exactly: 0 gives -1, and 0xFFFFFF gives 1 to within rounding.
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x7FFFFF) - 1.0f;
}

}  // namespace

float DampFraction(float dampTime, float dt) {
    // Tested first, so an undamped value reaches its target even when dt is 0. The negated form
    // sends a NaN here as well.
    if (!(dampTime > 0)) {
        return 1;
    }
    // A frame in which no time passes leaves a damped value where it is.
    if (!(dt > 0)) {
        return 0;
    }
    // Independent of frame rate for a target at rest: with dampTime 1, a step of 0.5 s covers 90%,
    // and a second one leaves 10% of 10%, the same 1% as a single step of 1 s.
    return 1 - std::exp(-kLn100 * dt / dampTime);
}

glm::vec3 Damp(glm::vec3 current, glm::vec3 target, glm::vec3 dampTime, float dt) {
    for (int axis = 0; axis < 3; ++axis) {
        current[axis] += (target[axis] - current[axis]) * DampFraction(dampTime[axis], dt);
    }
    return current;
}

float SmoothNoise(float x, std::uint32_t seed) {
    // Floor rather than truncation keeps f in [0, 1) below zero too: x = -0.25 gives cell -1 and f
    // 0.75.
    const float cell = std::floor(x);
    const auto i = static_cast<std::int32_t>(cell);
    const float f = x - cell;
    // Each ramp is zero at its own lattice point. With slopes 1 and -1 at f = 0.5, a and b are
    // both 0.5, s is 0.5 and the result is 1.
    const float a = Gradient(i, seed) * f;
    const float b = Gradient(i + 1, seed) * (f - 1);
    const float s = f * f * f * (f * (f * 6 - 15) + 10);  // smootherstep
    // Two slopes of magnitude at most 1 meet at most 0.5 away: scale to about [-1, 1].
    return (a + (b - a) * s) * 2.0f;
}

NoiseOffset CameraNoise(float time, float amplitude, float frequency, std::uint32_t seed) {
    NoiseOffset out;
    // Returns zero offsets, so an infinite or NaN setting cannot spoil the pose.
    if (amplitude == 0 || !std::isfinite(amplitude) || !std::isfinite(frequency)) {
        return out;
    }
    const float x = time * frequency;
    for (int axis = 0; axis < 3; ++axis) {
        const auto a = static_cast<std::uint32_t>(axis);
        // Each seed owns separate streams, three for position and three for angles: seed 2 uses 14
        // to 19 and seed 3 starts at 21. A frequency of 0 holds x at 0, where the noise is zero,
        // so nothing shakes.
        out.position[axis] = SmoothNoise(x, seed * 7 + a) * amplitude * kShakeMetres;
        out.angles[axis] = SmoothNoise(x, seed * 7 + 3 + a) * amplitude * kShakeDegrees;
    }
    return out;
}

void VirtualCamera::Reflect(Reflector<VirtualCamera>& r) {
    r.Field("priority", &VirtualCamera::priority)
        .Field("follow", &VirtualCamera::follow)
        .Field("followOffset", &VirtualCamera::followOffset)
        .Field("binding", &VirtualCamera::binding)
        .Field("positionDamping", &VirtualCamera::positionDamping)
        .Field("lookAt", &VirtualCamera::lookAt)
        .Field("trackedObjectOffset", &VirtualCamera::trackedObjectOffset)
        .Field("aimDamping", &VirtualCamera::aimDamping)
        .Field("fieldOfView", &VirtualCamera::fieldOfView)
        .Field("noiseAmplitude", &VirtualCamera::noiseAmplitude)
        .Field("noiseFrequency", &VirtualCamera::noiseFrequency)
        .Check([](const VirtualCamera& camera, FieldProblems& problems) {
            // The checks here are written as negated ranges so that a NaN is reported too.
            if (!(camera.fieldOfView > 0 && camera.fieldOfView < 180)) {
                problems.Add("fieldOfView", Format("fieldOfView {0} must be above 0 and below 180 "
                                                   "degrees",
                                                   camera.fieldOfView));
            }
            const glm::vec3 d = camera.positionDamping;
            if (!(d.x >= 0 && d.y >= 0 && d.z >= 0)) {
                problems.Add(
                    "positionDamping",
                    Format("positionDamping ({0}, {1}, {2}) cannot be negative", d.x, d.y, d.z));
            }
            if (!(camera.aimDamping >= 0)) {
                problems.Add("aimDamping",
                             Format("aimDamping {0} cannot be negative", camera.aimDamping));
            }
            // One problem covers both values and is filed under noiseAmplitude whichever of them
            // is negative.
            if (!(camera.noiseAmplitude >= 0) || !(camera.noiseFrequency >= 0)) {
                problems.Add("noiseAmplitude",
                             Format("noise amplitude {0} and frequency {1} cannot be negative",
                                    camera.noiseAmplitude, camera.noiseFrequency));
            }
        });
}

void VirtualCamera::OnEnable() {
    // Without this, a camera switched on again would ease in from the pose it had when it was
    // switched off.
    _snap = true;
    _activationStamp = GetEngine().GetOrAddModule<CameraSystem>().Register(*this);
}

void VirtualCamera::OnDisable() {
    // Only looks the system up, where OnEnable may create it: with no system there is nothing to
    // unregister from.
    if (CameraSystem* system = GetEngine().GetModule<CameraSystem>()) {
        system->Unregister(*this);
    }
}

glm::vec3 VirtualCamera::DesiredPosition() const {
    const Transform* target = follow.Get();
    if (target == nullptr) {
        return transform->Position();
    }
    glm::vec3 offset = followOffset;
    switch (binding) {
        case FollowBinding::World:
            break;
        case FollowBinding::Target:
            offset = target->Rotation() * offset;
            break;
        case FollowBinding::TargetYaw: {
            const glm::vec3 forward = target->Forward();
            // A target facing +X has a yaw of 90 degrees, which turns the offset (0, 2, -6) into
            // (-6, 2, 0), still behind it. Pitch and roll do not move the camera.
            const float yaw = std::atan2(forward.x, forward.z);  // about world up
            offset = glm::angleAxis(yaw, glm::vec3(0, 1, 0)) * offset;
            break;
        }
    }
    return target->Position() + offset;
}

// Position comes first because the aim is taken from the new _position. Shake is added last, and
// only to _state.
void VirtualCamera::UpdatePose(float dt, float time) {
    const glm::vec3 desired = DesiredPosition();
    // Damping eases after a moving target; an unattached camera sits where its object is.
    _position = _snap || !follow ? desired : Damp(_position, desired, positionDamping, dt);

    // With a target set, the starting goal is the rotation already held, so turning the object
    // from outside has no effect until the next snap.
    glm::quat desiredRotation = follow || lookAt ? _rotation : transform->Rotation();
    if (const Transform* aim = lookAt.Get()) {
        const glm::vec3 point = aim->Position() + aim->Rotation() * trackedObjectOffset;
        const glm::vec3 toPoint = point - _position;
        // A point within about 0.0001 units of the camera gives no usable direction, so the held
        // rotation stays.
        if (glm::dot(toPoint, toPoint) > 1e-8f) {
            const glm::vec3 direction = glm::normalize(toPoint);
            // Looking almost straight up or down, within about 0.8 degrees, world up is nearly
            // parallel to the view and cannot fix the roll, so Z stands in for it.
            const glm::vec3 up =
                std::abs(direction.y) > 0.9999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
            desiredRotation = glm::quatLookAtLH(direction, up);
        }
    } else if (_snap) {
        // Following without aiming: the object's own rotation is taken over once, at the snap.
        desiredRotation = transform->Rotation();
    }
    // Normalised because the result feeds the next frame, where rounding errors would add up.
    _rotation =
        _snap
            ? desiredRotation
            : glm::normalize(glm::slerp(_rotation, desiredRotation, DampFraction(aimDamping, dt)));
    // Cleared only now, since both position and rotation had to see it.
    _snap = false;

    // The virtual camera's own object carries the pose (without shake), so other code can
    // read where this view is.
    if (follow || lookAt) {
        transform->SetPositionAndRotation(_position, _rotation);
    }

    _state.position = _position;
    _state.rotation = _rotation;
    _state.fieldOfView = fieldOfView;
    if (noiseAmplitude != 0) {
        // Seeding by the object's index gives cameras with different indices different shakes.
        const NoiseOffset n = CameraNoise(time, noiseAmplitude, noiseFrequency, Id().index);
        // The offset is in camera axes, so it is turned into the world first. Leaving _position
        // and _rotation alone keeps the shake out of the next frame's damping.
        _state.position += _rotation * n.position;
        _state.rotation = glm::normalize(_rotation * EulerToQuat(n.angles));
    }
}

}  // namespace engine

CQ_REGISTER_COMPONENT(engine::VirtualCamera)
