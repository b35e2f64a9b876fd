// Virtual cameras: the poses a camera could take (follow a target, aim at a target, shake),
// each computed every frame after LateUpdate; the camera brain (camera_brain.h) takes the
// live one and moves the main camera. The game changes view by switching virtual camera
// objects on and off, or by their priorities. Also the per-camera maths: damping, noise.
#pragma once

#include <cstdint>
#include <utility>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"

namespace engine {

class Transform;

// Camera pose: where it is, where it looks, how wide (vertical, degrees).
struct CameraPose {
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
    float fieldOfView = 60;
};

// How the follow offset is read.
enum class FollowBinding {
    World,      // offset in world axes
    TargetYaw,  // offset turned with the target's heading only (a chase camera)
    Target,     // offset in the target's own axes
};

template <class E>
struct EnumNames;
template <>
struct EnumNames<FollowBinding> {
    static constexpr std::pair<FollowBinding, const char*> values[] = {
        {FollowBinding::World, "World"},
        {FollowBinding::TargetYaw, "TargetYaw"},
        {FollowBinding::Target, "Target"},
    };
};

class VirtualCamera : public Behaviour {
  public:
    int priority = 10;  // the highest live one wins
    Ref<Transform> follow;
    glm::vec3 followOffset{0, 2, -6};
    FollowBinding binding = FollowBinding::TargetYaw;
    glm::vec3 positionDamping{1, 1, 1};  // seconds to close 99% of a gap, per world axis
    Ref<Transform> lookAt;
    glm::vec3 trackedObjectOffset{0};  // aimed-at point, in the look-at target's axes
    float aimDamping = 0.5f;           // seconds
    float fieldOfView = 60;
    float noiseAmplitude = 0;  // shake: 0 is still, 1 a light shake
    float noiseFrequency = 1;  // shake: cycles per second

    void OnEnable() override;
    void OnDisable() override;

    // Computes this frame's pose (the camera system calls it once per frame).
    void UpdatePose(float dt, float time);
    // The pose as computed this frame, shake included.
    const CameraPose& State() const { return _state; }
    // When it was last switched on; the latest wins a priority tie.
    uint64_t ActivationStamp() const { return _activationStamp; }
    // Jumps to the target pose on the next update instead of easing towards it.
    void Snap() { _snap = true; }

    static void Reflect(Reflector<VirtualCamera>& r);

  private:
    glm::vec3 DesiredPosition() const;

    CameraPose _state;
    glm::vec3 _position{0};  // damped, without shake
    glm::quat _rotation{1, 0, 0, 0};
    uint64_t _activationStamp = 0;
    bool _snap = true;
};

// Fraction of the remaining gap a damped value covers in `dt` seconds when it is meant to
// cover 99% of it in `dampTime` seconds. 1 (no lag) when dampTime is 0 or less.
float DampFraction(float dampTime, float dt);

// `current` moved towards `target` by DampFraction per axis; dampTime per axis in seconds.
glm::vec3 Damp(glm::vec3 current, glm::vec3 target, glm::vec3 dampTime, float dt);

// Smooth noise in [-1, 1] (1D gradient noise): continuous, zero at whole numbers, a new
// random slope at each whole number. `seed` picks an independent stream.
float SmoothNoise(float x, std::uint32_t seed);

// Shake offsets of a camera at `time`: a position offset in metres (camera space) and an
// angle offset in degrees (pitch, yaw, roll). amplitude scales both (1 is a light shake:
// 0.1 m and 1 degree), frequency is in cycles per second.
struct NoiseOffset {
    glm::vec3 position{0};
    glm::vec3 angles{0};
};
NoiseOffset CameraNoise(float time, float amplitude, float frequency, std::uint32_t seed);

}  // namespace engine
