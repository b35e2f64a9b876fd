// Tween construction: checks the arguments and hands a filled-in tween to the runner.
#include "engine/tween/tween.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/tween_runner.h"

namespace engine {
namespace {

// Checks the arguments of each tween, packs them into a TweenState and adds it to the engine's
// TweenRunner. Moves, turns, scales, jumps and punches of a whole transform go through
// TransformTween, which describes the work by a kind. Single axis moves and caller-supplied values
// go through ValueTween, which works with get and set functions. Values of one to four components
// all travel as a vec4. A refused tween logs an error and returns a default handle.
glm::vec4 FromQuat(const glm::quat& q) {
    return glm::vec4(q.x, q.y, q.z, q.w);
}

// isfinite turns away NaN and infinity, which the test against 0 alone would not both catch. A
// duration of exactly 0 is accepted.
bool DurationOk(const char* what, float duration) {
    if (std::isfinite(duration) && duration >= 0) {
        return true;
    }
    Debug::LogError(
        Format("{0} tween refused: duration {1} is not a number of seconds of 0 "
               "or more (0 takes the end value at once)",
               what, duration));
    return false;
}

// A transform tween on TARGET, or a dead handle with an error when it cannot run.
TweenHandle TransformTween(const char* what, Transform* target, TweenKind kind, glm::vec4 param,
                           float duration, TweenState&& prepared = {}) {
    // This comes first because the id and the engine are read from the target further down.
    if (target == nullptr || target->gameObject == nullptr || target->gameObject->IsDestroyed()) {
        Debug::LogError(Format("{0} tween refused: its transform is missing or destroyed", what));
        return {};
    }
    if (!DurationOk(what, duration)) {
        return {};
    }
    // The caller's state brings the extras of its kind, such as jump count or rotate mode. The
    // common fields are written over it afterwards, so values a caller put in them would be lost.
    TweenState state = std::move(prepared);
    state.kind = kind;
    state.param = param;
    state.timing.duration = duration;
    // The state records an id and not the pointer, so it holds no address that could dangle once
    // the transform is gone.
    state.target = target->Id();
    state.hasTarget = true;
    return TweenRunner::Of(target->GetEngine()).Add(std::move(state));
}

TweenHandle ValueTween(const char* what, const TweenTarget& owner, float duration,
                       TweenState&& state) {
    // Must come before the engine pointer is dereferenced in the last line.
    if (owner.IsMissing()) {
        Debug::LogError(Format("{0} tween refused: its owner is missing or destroyed", what));
        return {};
    }
    if (!DurationOk(what, duration)) {
        return {};
    }
    state.kind = TweenKind::Value;
    state.timing.duration = duration;
    // An owner without an object still gets its tween, but no target is recorded. Kill and
    // IsTweening answer 0 and false for such an owner, so the returned handle is what remains to
    // reach the tween.
    if (Object* object = owner.GetObject()) {
        state.target = object->Id();
        state.hasTarget = true;
    }
    return TweenRunner::Of(*owner.GetEngine()).Add(std::move(state));
}

// For tweens whose caller names both ends. hasStart marks the start as given; the To family and
// the transform tweens leave it unset.
TweenState WithStart(glm::vec4 from, glm::vec4 to) {
    TweenState state;
    state.start = from;
    state.param = to;
    state.hasStart = true;
    return state;
}

// A single axis tween: reads and writes one coordinate of the local or world position.
TweenHandle MoveAxis(const char* what, Transform* target, int axis, bool world, float end,
                     float duration) {
    // ValueTween tests its owner too, but testing here makes the error speak of the transform and
    // comes before a Ref is made from it.
    if (target == nullptr || target->gameObject == nullptr || target->gameObject->IsDestroyed()) {
        Debug::LogError(Format("{0} tween refused: its transform is missing or destroyed", what));
        return {};
    }
    Ref<Transform> ref(target);
    TweenState state;
    // The number fills all four components; set reads back only x.
    state.param = glm::vec4(end);
    state.get = [ref, axis, world] {
        return glm::vec4((world ? ref->Position() : ref->LocalPosition())[axis]);
    };
    state.set = [ref, axis, world](const glm::vec4& v) {
        // The position is read afresh on each write and only one coordinate is replaced, so MoveX
        // and MoveY can run together on one transform. With axis 1 and a value of 5, (1, 2, 3)
        // becomes (1, 5, 3).
        glm::vec3 p = world ? ref->Position() : ref->LocalPosition();
        p[axis] = v.x;
        if (world) {
            ref->SetPosition(p);
        } else {
            ref->SetLocalPosition(p);
        }
    };
    // The cast selects the Component constructor, so the recorded target is the transform itself,
    // as in TransformTween.
    return ValueTween(what, TweenTarget(static_cast<Component*>(target)), duration,
                      std::move(state));
}

}  // namespace

// A component that is null, has no game object or sits on a destroyed one leaves both fields at
// their declared defaults. Otherwise engine and object are set together, so code that finds an
// object may use the engine too.
TweenTarget::TweenTarget(Component* component) {
    if (component != nullptr && component->gameObject != nullptr &&
        !component->gameObject->IsDestroyed()) {
        _engine = &component->GetEngine();
        _object = component;
    }
}

// The game object itself is recorded, so a tween owned this way carries its id and not the id of
// one of its components.
TweenTarget::TweenTarget(GameObject* object) {
    if (object != nullptr && !object->IsDestroyed()) {
        _engine = &object->GetEngine();
        _object = object;
    }
}

// The end point fills x, y and z of the parameter; w is padded with 0.
TweenHandle Tween::Move(Transform* target, glm::vec3 end, float duration) {
    return TransformTween("Move", target, TweenKind::Position, glm::vec4(end, 0), duration);
}

TweenHandle Tween::LocalMove(Transform* target, glm::vec3 end, float duration) {
    return TransformTween("LocalMove", target, TweenKind::LocalPosition, glm::vec4(end, 0),
                          duration);
}

// The index picks the coordinate (0 for x, 1 for y, 2 for z) and the flag picks world over local
// position. The six axis moves differ only in these two and in the name used in errors.
TweenHandle Tween::MoveX(Transform* target, float end, float duration) {
    return MoveAxis("MoveX", target, 0, true, end, duration);
}

TweenHandle Tween::MoveY(Transform* target, float end, float duration) {
    return MoveAxis("MoveY", target, 1, true, end, duration);
}

TweenHandle Tween::MoveZ(Transform* target, float end, float duration) {
    return MoveAxis("MoveZ", target, 2, true, end, duration);
}

TweenHandle Tween::LocalMoveX(Transform* target, float end, float duration) {
    return MoveAxis("LocalMoveX", target, 0, false, end, duration);
}

TweenHandle Tween::LocalMoveY(Transform* target, float end, float duration) {
    return MoveAxis("LocalMoveY", target, 1, false, end, duration);
}

TweenHandle Tween::LocalMoveZ(Transform* target, float end, float duration) {
    return MoveAxis("LocalMoveZ", target, 2, false, end, duration);
}

// Normalized first because only a unit quaternion stands for a pure rotation; then packed in x, y,
// z, w order.
TweenHandle Tween::Rotate(Transform* target, glm::quat end, float duration) {
    return TransformTween("Rotate", target, TweenKind::Rotation, FromQuat(glm::normalize(end)),
                          duration);
}

TweenHandle Tween::Rotate(Transform* target, glm::vec3 endEuler, float duration, RotateMode mode) {
    TweenState state;
    // Both Rotate overloads use the same kind, so this flag tells whether the parameter holds
    // Euler angles or a quaternion. Without it the angles would pass for quaternion components.
    state.eulerTarget = true;
    state.rotateMode = mode;
    return TransformTween("Rotate", target, TweenKind::Rotation, glm::vec4(endEuler, 0), duration,
                          std::move(state));
}

TweenHandle Tween::LocalRotate(Transform* target, glm::quat end, float duration) {
    return TransformTween("LocalRotate", target, TweenKind::LocalRotation,
                          FromQuat(glm::normalize(end)), duration);
}

TweenHandle Tween::LocalRotate(Transform* target, glm::vec3 endEuler, float duration,
                               RotateMode mode) {
    // Set up as in the world space version; only the kind differs.
    TweenState state;
    state.eulerTarget = true;
    state.rotateMode = mode;
    return TransformTween("LocalRotate", target, TweenKind::LocalRotation, glm::vec4(endEuler, 0),
                          duration, std::move(state));
}

TweenHandle Tween::Scale(Transform* target, glm::vec3 end, float duration) {
    return TransformTween("Scale", target, TweenKind::LocalScale, glm::vec4(end, 0), duration);
}

// Uniform scale: 2 becomes (2, 2, 2).
TweenHandle Tween::Scale(Transform* target, float end, float duration) {
    return Scale(target, glm::vec3(end), duration);
}

// The parameter has room only for the end point, so power and jump count travel in their own
// fields of the state, passed on as given.
TweenHandle Tween::Jump(Transform* target, glm::vec3 end, float power, int jumps, float duration) {
    TweenState state;
    state.jumpPower = power;
    state.jumps = jumps;
    return TransformTween("Jump", target, TweenKind::Jump, glm::vec4(end, 0), duration,
                          std::move(state));
}

TweenHandle Tween::LocalJump(Transform* target, glm::vec3 end, float power, int jumps,
                             float duration) {
    TweenState state;
    state.jumpPower = power;
    state.jumps = jumps;
    return TransformTween("LocalJump", target, TweenKind::LocalJump, glm::vec4(end, 0), duration,
                          std::move(state));
}

namespace {
// Shared by the three punch tweens, which differ in kind and name only. Their parameter holds the
// punch vector and not an end value.
TweenState Punch(int vibrato, float elasticity) {
    TweenState state;
    state.vibrato = vibrato;
    state.elasticity = elasticity;
    return state;
}
}  // namespace

TweenHandle Tween::PunchPosition(Transform* target, glm::vec3 punch, float duration, int vibrato,
                                 float elasticity) {
    return TransformTween("PunchPosition", target, TweenKind::PunchPosition, glm::vec4(punch, 0),
                          duration, Punch(vibrato, elasticity));
}

TweenHandle Tween::PunchScale(Transform* target, glm::vec3 punch, float duration, int vibrato,
                              float elasticity) {
    return TransformTween("PunchScale", target, TweenKind::PunchScale, glm::vec4(punch, 0),
                          duration, Punch(vibrato, elasticity));
}

TweenHandle Tween::PunchRotation(Transform* target, glm::vec3 punch, float duration, int vibrato,
                                 float elasticity) {
    return TransformTween("PunchRotation", target, TweenKind::PunchRotation, glm::vec4(punch, 0),
                          duration, Punch(vibrato, elasticity));
}

// The start is given, so no getter is needed. The callback is moved into the tween and wrapped to
// receive just x, as both ends were spread over all four components.
TweenHandle Tween::Float(TweenTarget owner, float from, float to, float duration,
                         std::function<void(float)> onValue) {
    TweenState state = WithStart(glm::vec4(from), glm::vec4(to));
    state.set = [f = std::move(onValue)](const glm::vec4& v) { f(v.x); };
    return ValueTween("Float", owner, duration, std::move(state));
}

// The two values sit in x and y; converting back to vec2 drops the zero padding.
TweenHandle Tween::Vector2(TweenTarget owner, glm::vec2 from, glm::vec2 to, float duration,
                           std::function<void(glm::vec2)> onValue) {
    TweenState state = WithStart(glm::vec4(from, 0, 0), glm::vec4(to, 0, 0));
    state.set = [f = std::move(onValue)](const glm::vec4& v) { f(glm::vec2(v)); };
    return ValueTween("Vector2", owner, duration, std::move(state));
}

TweenHandle Tween::Vector3(TweenTarget owner, glm::vec3 from, glm::vec3 to, float duration,
                           std::function<void(glm::vec3)> onValue) {
    TweenState state = WithStart(glm::vec4(from, 0), glm::vec4(to, 0));
    state.set = [f = std::move(onValue)](const glm::vec4& v) { f(glm::vec3(v)); };
    return ValueTween("Vector3", owner, duration, std::move(state));
}

TweenHandle Tween::Vector4(TweenTarget owner, glm::vec4 from, glm::vec4 to, float duration,
                           std::function<void(glm::vec4)> onValue) {
    TweenState state = WithStart(from, to);
    state.set = [f = std::move(onValue)](const glm::vec4& v) { f(v); };
    return ValueTween("Vector4", owner, duration, std::move(state));
}

// No start is given; a getter is supplied in its place. Both functions are moved into the tween
// and can run after this call returns, so whatever they capture by reference must live as long as
// the tween does.
TweenHandle Tween::To(TweenTarget owner, std::function<float()> get, std::function<void(float)> set,
                      float end, float duration) {
    TweenState state;
    state.param = glm::vec4(end);
    state.get = [g = std::move(get)] { return glm::vec4(g()); };
    state.set = [s = std::move(set)](const glm::vec4& v) { s(v.x); };
    return ValueTween("To", owner, duration, std::move(state));
}

TweenHandle Tween::To(TweenTarget owner, std::function<glm::vec2()> get,
                      std::function<void(glm::vec2)> set, glm::vec2 end, float duration) {
    TweenState state;
    state.param = glm::vec4(end, 0, 0);
    state.get = [g = std::move(get)] { return glm::vec4(g(), 0, 0); };
    state.set = [s = std::move(set)](const glm::vec4& v) { s(glm::vec2(v)); };
    return ValueTween("To", owner, duration, std::move(state));
}

// The getter pads to four components and the setter strips the padding, so the caller's functions
// see plain vec3 values.
TweenHandle Tween::To(TweenTarget owner, std::function<glm::vec3()> get,
                      std::function<void(glm::vec3)> set, glm::vec3 end, float duration) {
    TweenState state;
    state.param = glm::vec4(end, 0);
    state.get = [g = std::move(get)] { return glm::vec4(g(), 0); };
    state.set = [s = std::move(set)](const glm::vec4& v) { s(glm::vec3(v)); };
    return ValueTween("To", owner, duration, std::move(state));
}

// These functions already work on vec4, so they are moved in without a wrapper.
TweenHandle Tween::To(TweenTarget owner, std::function<glm::vec4()> get,
                      std::function<void(glm::vec4)> set, glm::vec4 end, float duration) {
    TweenState state;
    state.param = end;
    state.get = std::move(get);
    state.set = std::move(set);
    return ValueTween("To", owner, duration, std::move(state));
}

// Returns what the runner reports, or 0 when the target has no object or the engine has no runner.
// The object test comes first because the engine pointer is dereferenced next.
int Tween::Kill(TweenTarget target, bool complete) {
    if (target.GetObject() == nullptr) {
        return 0;
    }
    TweenRunner* runner = target.GetEngine()->GetModule<TweenRunner>();
    return runner != nullptr ? runner->KillTweensOf(*target.GetObject(), complete) : 0;
}

// Makes the same two checks as Kill but only counts, so no tween is changed; a missing object or
// runner reads as not tweening.
bool Tween::IsTweening(TweenTarget target) {
    if (target.GetObject() == nullptr) {
        return false;
    }
    TweenRunner* runner = target.GetEngine()->GetModule<TweenRunner>();
    return runner != nullptr && runner->CountTweensOf(*target.GetObject()) > 0;
}

}  // namespace engine
