// Advancing, applying and retiring tweens.
#include "engine/tween/tween_runner.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_handle.h"
#include "engine/tween/tween_shapes.h"

namespace engine {
namespace {

// Keeps tweens in a pool of numbered slots and walks it by index. On each pass Advance moves the
// clocks, Step turns elapsed time into progress, Begin takes the start and end values on the first
// step past the delay, and Apply writes the result to a transform or setter. A tween that
// completes, is killed or loses its target is only marked dead; Sweep empties its slot after the
// walk and raises the generation, so old handles stop matching. Wherever the alive flag changes,
// _alive and _dead must change with it.
glm::quat ToQuat(const glm::vec4& v) {
    return glm::quat(v.w, v.x, v.y, v.z);
}
glm::vec4 FromQuat(const glm::quat& q) {
    return glm::vec4(q.x, q.y, q.z, q.w);
}
glm::vec4 FromVec3(glm::vec3 v) {
    return glm::vec4(v, 0);
}

// Kinds that pass this test have their target cast to Transform in Begin, so a new kind that
// animates something else must be excluded here.
bool IsTransformKind(TweenKind kind) {
    return kind != TweenKind::Value;
}

}  // namespace

TweenRunner::TweenRunner() {
    _chunks.reserve(64);
    _free.reserve(kChunkSize * 64);
}

TweenRunner::~TweenRunner() = default;

TweenRunner& TweenRunner::Of(Engine& engine) {
    return engine.GetOrAddModule<TweenRunner>();
}

TweenHandle TweenRunner::Add(TweenState&& state) {
    uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        // _used is a multiple of kChunkSize exactly when the existing chunks are full: after slot
        // 255 is handed out, _used is 256 and index 256 needs a second chunk. Growing _chunks
        // moves only the pointers, so references to slots stay valid.
        if (_used % kChunkSize == 0) {
            _chunks.push_back(std::make_unique<Chunk>());
        }
        index = _used++;
    }
    TweenState& slot = Slot(index);
    // The slot's generation has to survive the move, because the incoming state brings its own. If
    // a slot at generation 3 fell back to 1, a handle from its first use would match again.
    const uint32_t generation = slot.generation;
    slot = std::move(state);
    slot.generation = generation;
    slot.inUse = true;
    slot.alive = true;
    slot.started = false;
    slot.updated = false;
    slot.elapsed = 0;
    slot.lastLoop = 0;
    ++_alive;
    return TweenHandle(this, index, generation);
}

// A dead tween is still found until the sweep, so callers that need a running one must also test
// alive.
TweenState* TweenRunner::Find(uint32_t index, uint32_t generation) {
    if (index >= _used) {
        return nullptr;
    }
    TweenState& slot = Slot(index);
    return slot.inUse && slot.generation == generation ? &slot : nullptr;
}

bool TweenRunner::IsAlive(uint32_t index, uint32_t generation) {
    const TweenState* state = Find(index, generation);
    return state != nullptr && state->alive;
}

bool TweenRunner::Kill(uint32_t index, uint32_t generation, bool complete) {
    TweenState* state = Find(index, generation);
    // The alive test makes a second kill a no-op, which keeps the counters right and onKill from
    // running twice.
    if (state == nullptr || !state->alive) {
        return false;
    }
    Finish(*state, complete);
    return true;
}

bool TweenRunner::Targets(const TweenState& tween, const Object& object) const {
    if (!tween.hasTarget) {
        return false;
    }
    if (tween.target == object.Id()) {
        return true;
    }
    // A transform and its object stand for each other.
    if (const auto* gameObject = dynamic_cast<const GameObject*>(&object)) {
        return gameObject->transform != nullptr && tween.target == gameObject->transform->Id();
    }
    if (const auto* transform = dynamic_cast<const Transform*>(&object)) {
        return transform->gameObject != nullptr && tween.target == transform->gameObject->Id();
    }
    return false;
}

int TweenRunner::KillTweensOf(const Object& object, bool complete) {
    int killed = 0;
    // _used is read again on each turn because Finish runs callbacks that may add tweens. One
    // started on the same object is killed too if its slot lies ahead of i.
    for (uint32_t i = 0; i < _used; ++i) {
        TweenState& tween = Slot(i);
        if (tween.inUse && tween.alive && Targets(tween, object)) {
            Finish(tween, complete);
            ++killed;
        }
    }
    return killed;
}

int TweenRunner::CountTweensOf(const Object& object) const {
    int count = 0;
    for (uint32_t i = 0; i < _used; ++i) {
        const TweenState& tween = Slot(i);
        if (tween.inUse && tween.alive && Targets(tween, object)) {
            ++count;
        }
    }
    return count;
}

void TweenRunner::KillAll() {
    for (uint32_t i = 0; i < _used; ++i) {
        TweenState& tween = Slot(i);
        if (tween.inUse && tween.alive) {
            Finish(tween, false);
        }
    }
    // Swept by the next pass: this may run inside a tween's own callback.
}

void TweenRunner::OnUpdate() {
    const Time& time = GetEngine().time;
    Advance(time.deltaTime, time.unscaledDeltaTime, false);
}

void TweenRunner::OnLateUpdate() {
    // With a zero step the clocks don't move, so a tween first reached here is applied at its
    // current elapsed time and loses nothing of the next frame's delta.
    Advance(0, 0, true);
}

void TweenRunner::Advance(float scaledDt, float unscaledDt, bool firstUpdatesOnly) {
    // Tweens added by callbacks during this pass wait for the next one.
    const uint32_t count = _used;
    for (uint32_t i = 0; i < count; ++i) {
        TweenState& tween = Slot(i);
        if (!tween.inUse || !tween.alive || (firstUpdatesOnly && tween.updated)) {
            continue;
        }
        if (tween.hasTarget && ObjectRegistry::Resolve(tween.target) == nullptr) {
            // The target is gone: the tween goes quietly, its callbacks may refer to it.
            tween.alive = false;
            --_alive;
            ++_dead;
            continue;
        }
        // Tested after the target check, so a paused tween still retires when its target goes. It
        // leaves updated unset, so a new tween resumed before LateUpdate still gets its first
        // update there.
        if (tween.paused) {
            continue;
        }
        tween.updated = true;
        tween.elapsed += tween.unscaled ? unscaledDt : scaledDt;
        Step(tween);
    }
    // Sweeping waits until the walk is over because clearing a slot destroys its callbacks, and
    // Step still uses its reference to the slot after a callback returns.
    if (_dead > 0) {
        Sweep();
    }
}

void TweenRunner::Step(TweenState& tween) {
    const TweenProgress progress = EvaluateTiming(tween.timing, tween.elapsed);
    // During the delay nothing is read from or written to the target.
    if (!progress.started) {
        return;
    }
    if (!tween.started) {
        Begin(tween);
        if (tween.onStart) {
            tween.onStart();
        }
        // Any callback may kill this tween, and Finish has then already adjusted the counters and
        // run onKill. Going on would apply a value after the kill or count the death twice, hence
        // the same test after each callback below.
        if (!tween.alive) {
            return;
        }
    }
    const float eased =
        tween.ease == Ease::Curve && tween.curve
            ? tween.curve->Evaluate(progress.position)
            : EvaluateEase(tween.ease, progress.position, tween.overshoot, tween.period);
    Apply(tween, eased, progress.position, progress.loop);
    if (tween.onUpdate) {
        tween.onUpdate();
        if (!tween.alive) {
            return;
        }
    }
    // Counts finished loops, so a long frame reports each one it skipped: going from loop 0 to
    // loop 2 calls onStepComplete twice. On completion progress.loop stays at the last index, so 3
    // loops give 2 + 1 = 3.
    const int loopsEnded = progress.complete ? progress.loop + 1 : progress.loop;
    while (tween.lastLoop < loopsEnded) {
        ++tween.lastLoop;
        if (tween.onStepComplete) {
            tween.onStepComplete();
            if (!tween.alive) {
                return;
            }
        }
    }
    if (progress.complete) {
        // Marked dead before the callbacks run, so a Kill from inside onComplete returns false and
        // onKill runs once.
        tween.alive = false;
        --_alive;
        ++_dead;
        if (tween.onComplete) {
            tween.onComplete();
        }
        if (tween.onKill) {
            tween.onKill();
        }
    }
}

// Takes the start value from the target and works out the end value.
void TweenRunner::Begin(TweenState& tween) {
    tween.started = true;
    // Relies on the callers: Advance and Finish both resolve the target before they get here.
    auto* transform = IsTransformKind(tween.kind)
                          ? static_cast<Transform*>(ObjectRegistry::Resolve(tween.target))
                          : nullptr;
    // With start 2 and param 3, a relative tween ends at 5 and an absolute one at 3.
    const auto endFrom = [&tween](const glm::vec4& start) {
        return tween.relative ? start + tween.param : tween.param;
    };
    switch (tween.kind) {
        case TweenKind::Value:
            if (!tween.hasStart && tween.get) {
                tween.start = tween.get();
            }
            tween.end = endFrom(tween.start);
            break;
        case TweenKind::Position:
        case TweenKind::Jump:
            tween.start = FromVec3(transform->Position());
            tween.end = endFrom(tween.start);
            break;
        case TweenKind::LocalPosition:
        case TweenKind::LocalJump:
            tween.start = FromVec3(transform->LocalPosition());
            tween.end = endFrom(tween.start);
            break;
        case TweenKind::LocalScale:
            tween.start = FromVec3(transform->LocalScale());
            tween.end = endFrom(tween.start);
            break;
        case TweenKind::PunchPosition:
            tween.start = FromVec3(transform->LocalPosition());
            return;  // a punch always ends where it began: no "from", no end value
        case TweenKind::PunchScale:
            tween.start = FromVec3(transform->LocalScale());
            return;
        case TweenKind::PunchRotation:
            tween.startRotation = FromQuat(transform->LocalRotation());
            return;
        case TweenKind::Rotation:
        case TweenKind::LocalRotation: {
            const glm::quat current = tween.kind == TweenKind::Rotation
                                          ? transform->Rotation()
                                          : transform->LocalRotation();
            tween.startRotation = FromQuat(current);
            // Kept as Euler angles because a quaternion can't hold full turns: from 0 to 720
            // degrees, halfway must give 360, not the start rotation's shortest path to itself.
            if (tween.eulerTarget && tween.rotateMode == RotateMode::FastBeyond360) {
                tween.start = FromVec3(QuatToEuler(current));
                tween.end = endFrom(tween.start);
            } else if (tween.eulerTarget && tween.rotateMode != RotateMode::Fast) {
                return;  // axis adds are offsets from the start; no "from"
            } else {
                const glm::quat target =
                    tween.eulerTarget ? EulerToQuat(glm::vec3(tween.param)) : ToQuat(tween.param);
                // Multiplying on the right applies the offset about the object's own axes.
                tween.end = FromQuat(tween.relative ? current * target : target);
            }
            if (tween.from) {
                if (tween.rotateMode == RotateMode::FastBeyond360 && tween.eulerTarget) {
                    std::swap(tween.start, tween.end);
                } else {
                    // These rotations run between startRotation and end, not start and end, so the
                    // swap after the switch wouldn't reach them. The current rotation becomes the
                    // end, and the given one, taken as an offset from the current if relative,
                    // becomes the start.
                    tween.end = tween.startRotation;
                    tween.startRotation =
                        FromQuat(tween.eulerTarget ? EulerToQuat(glm::vec3(tween.param))
                                                   : ToQuat(tween.param));
                    if (tween.relative) {
                        tween.startRotation = FromQuat(current * ToQuat(tween.startRotation));
                    }
                }
            }
            return;
        }
    }
    // An absolute "from" 5 on a value now at 0 runs from 5 to 0. With relative set, start 2 and
    // param 3 run from 5 back to 2.
    if (tween.from) {
        std::swap(tween.start, tween.end);
    }
}

void TweenRunner::Apply(TweenState& tween, float eased, float linear, int loop) {
    // Eased is not clamped, so eases that overshoot carry the value past the end. Punches and
    // rotations other than Euler FastBeyond360 ignore this value and work from their own fields.
    glm::vec4 value = tween.start + (tween.end - tween.start) * eased;
    // Each finished loop shifts the value by one full span: from 0 to 10, loop 2 at eased 0.5
    // gives 5 + 20 = 25.
    if (tween.timing.loopType == LoopType::Incremental && loop > 0) {
        value += (tween.end - tween.start) * static_cast<float>(loop);
    }
    if (tween.kind == TweenKind::Value) {
        if (tween.set) {
            tween.set(value);
        }
        return;
    }
    auto* transform = static_cast<Transform*>(ObjectRegistry::Resolve(tween.target));
    switch (tween.kind) {
        case TweenKind::Value:
            break;
        case TweenKind::Position:
            transform->SetPosition(glm::vec3(value));
            break;
        case TweenKind::LocalPosition:
            transform->SetLocalPosition(glm::vec3(value));
            break;
        case TweenKind::LocalScale:
            transform->SetLocalScale(glm::vec3(value));
            break;
        case TweenKind::Jump:
        case TweenKind::LocalJump: {
            glm::vec3 p(value);
            // The arc follows linear progress while the path follows the eased one, so the ease
            // doesn't distort the hops. With jumpPower 2 and 2 jumps, linear 0.25 is the top of
            // the first hop and adds 2.
            p.y += tween.jumpPower * JumpArc(linear, tween.jumps);
            if (tween.kind == TweenKind::Jump) {
                transform->SetPosition(p);
            } else {
                transform->SetLocalPosition(p);
            }
            break;
        }
        case TweenKind::PunchPosition:
        case TweenKind::PunchScale: {
            // Always offset from the stored start, so nothing accumulates between frames. With
            // vibrato 2 and elasticity 1, eased 0.25 gives the full param and eased 0.75 gives
            // minus half of it.
            const glm::vec3 p =
                glm::vec3(tween.start) +
                glm::vec3(tween.param) * PunchWave(eased, tween.vibrato, tween.elasticity);
            if (tween.kind == TweenKind::PunchPosition) {
                transform->SetLocalPosition(p);
            } else {
                transform->SetLocalScale(p);
            }
            break;
        }
        case TweenKind::PunchRotation: {
            const glm::vec3 angles =
                glm::vec3(tween.param) * PunchWave(eased, tween.vibrato, tween.elasticity);
            transform->SetLocalRotation(ToQuat(tween.startRotation) * EulerToQuat(angles));
            break;
        }
        case TweenKind::Rotation:
        case TweenKind::LocalRotation: {
            const glm::quat start = ToQuat(tween.startRotation);
            glm::quat q;
            if (!tween.eulerTarget || tween.rotateMode == RotateMode::Fast) {
                q = RotateShortest(start, ToQuat(tween.end), eased);
            } else if (tween.rotateMode == RotateMode::FastBeyond360) {
                q = EulerToQuat(glm::vec3(value));
            } else if (tween.rotateMode == RotateMode::WorldAxisAdd) {
                // Multiplying on the left turns about the world axes; the branch below multiplies
                // on the right for the object's own axes.
                q = EulerToQuat(glm::vec3(tween.param) * eased) * start;
            } else {
                q = start * EulerToQuat(glm::vec3(tween.param) * eased);
            }
            if (tween.kind == TweenKind::Rotation) {
                transform->SetRotation(q);
            } else {
                transform->SetLocalRotation(q);
            }
            break;
        }
    }
}

// Marks the tween dead first, so that a callback that kills it again finds it not alive. The slot
// itself stays filled until the next sweep.
void TweenRunner::Finish(TweenState& tween, bool complete) {
    tween.alive = false;
    --_alive;
    ++_dead;
    const bool targetAlive = !tween.hasTarget || ObjectRegistry::Resolve(tween.target) != nullptr;
    if (complete && targetAlive) {
        // A tween completed before its first step or during its delay has no start or end values
        // yet. onStart is not called on this path.
        if (!tween.started) {
            Begin(tween);
        }
        TweenTiming timing = tween.timing;
        // An endless tween has no total duration, so completing it jumps to the end of its first
        // loop.
        if (timing.loops == kInfiniteLoops) {
            timing.loops = 1;
        }
        // The end position depends on the loops: a Yoyo tween with 2 loops finishes in loop 1 at
        // position 0, back at its start.
        const TweenProgress end = EvaluateTiming(timing, TotalDuration(timing));
        const float eased =
            tween.ease == Ease::Curve && tween.curve
                ? tween.curve->Evaluate(end.position)
                : EvaluateEase(tween.ease, end.position, tween.overshoot, tween.period);
        Apply(tween, eased, end.position, end.loop);
        if (tween.onComplete) {
            tween.onComplete();
        }
    }
    if (tween.onKill) {
        tween.onKill();
    }
}

void TweenRunner::Sweep() {
    for (uint32_t i = 0; i < _used && _dead > 0; ++i) {
        TweenState& tween = Slot(i);
        if (tween.inUse && !tween.alive) {
            const uint32_t generation = tween.generation + 1;
            // Resetting the whole state also releases the callbacks, the curve and whatever they
            // hold.
            tween = TweenState{};
            // When the counter wraps around it skips 0, so no swept slot ever carries generation
            // 0.
            tween.generation = generation == 0 ? 1 : generation;
            _free.push_back(i);
            --_dead;
        }
    }
}

}  // namespace engine
