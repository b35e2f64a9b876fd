// One running tween as the runner stores it. Game code never touches this: it holds a
// TweenHandle and starts tweens through Tween (tween.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include <glm/vec4.hpp>

#include "engine/core/object.h"
#include "engine/tween/animation_curve.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_timing.h"

namespace engine {

// How a rotation tween given in Euler angles turns.
enum class RotateMode : uint8_t {
    Fast,           // shortest way to the end rotation, never beyond 360 degrees
    FastBeyond360,  // each Euler angle runs to its end value, full turns included
    WorldAxisAdd,   // adds the angles about the world axes
    LocalAxisAdd,   // adds the angles about the object's own axes
};

template <class E>
struct EnumNames;
template <>
struct EnumNames<RotateMode> {
    static constexpr std::pair<RotateMode, const char*> values[] = {
        {RotateMode::Fast, "Fast"},
        {RotateMode::FastBeyond360, "FastBeyond360"},
        {RotateMode::WorldAxisAdd, "WorldAxisAdd"},
        {RotateMode::LocalAxisAdd, "LocalAxisAdd"},
    };
};

enum class TweenKind : uint8_t {
    Value,     // a float, 2-, 3- or 4-vector through a setter
    Position,  // world position
    LocalPosition,
    LocalScale,
    Rotation,  // world rotation
    LocalRotation,
    Jump,  // world position with jump arcs
    LocalJump,
    PunchPosition,  // local position, back to where it started
    PunchScale,
    PunchRotation,
};

struct TweenState {
    uint32_t generation = 1;
    bool inUse = false;    // the slot holds a tween (alive, or dead until the next sweep)
    bool alive = false;    // neither complete nor killed
    bool started = false;  // the delay is over and the start value taken
    bool updated = false;  // has had at least one update
    bool paused = false;   // alive, but its clock stands still
    bool relative = false;
    bool unscaled = false;
    bool from = false;
    bool eulerTarget = false;  // rotation given as Euler angles
    bool hasStart = false;     // value tweens given an explicit start
    bool hasTarget = false;
    TweenKind kind = TweenKind::Value;
    RotateMode rotateMode = RotateMode::Fast;
    Ease ease = kDefaultEase;
    float overshoot = kDefaultOvershoot;
    float period = 0;
    std::shared_ptr<const AnimationCurve> curve;
    TweenTiming timing;
    float elapsed = 0;
    int lastLoop = 0;
    ObjectId target;     // the transform or owner; the tween dies with it
    glm::vec4 param{0};  // end value, punch or rotation as given
    glm::vec4 start{0};  // taken when the tween starts
    glm::vec4 end{0};
    glm::vec4 startRotation{0, 0, 0, 1};  // quaternion (x, y, z, w) of rotation tweens
    float jumpPower = 0;
    int jumps = 1;
    int vibrato = 10;
    float elasticity = 1;
    std::function<void(const glm::vec4&)> set;  // value tweens
    std::function<glm::vec4()> get;             // value tweens started from a getter
    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onStepComplete;
    std::function<void()> onComplete;
    std::function<void()> onKill;
};

}  // namespace engine
