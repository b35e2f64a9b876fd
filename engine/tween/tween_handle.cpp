// Tween handles: checked access to a tween in the runner.
#include "engine/tween/tween_handle.h"

#include <cmath>
#include <memory>

#include "engine/core/log.h"
#include "engine/tween/tween_runner.h"
#include "engine/tween/tween_state.h"

namespace engine {

// Gives checked access to a tween that the runner holds, found by index and generation. Live does
// that lookup for nearly every call, and a null result makes setters do nothing and getters give 0
// or false. Setters write straight into the shared TweenState, so copies of a handle steer the
// same tween, and they return the handle even after refusing a value, so a chain goes on. Kill
// alone goes to the runner directly.
TweenState* TweenHandle::Live() const {
    // A default-made handle has no runner and reads as dead.
    if (_runner == nullptr) {
        return nullptr;
    }
    TweenState* state = _runner->Find(_index, _generation);
    // Being found is not enough: a state with its alive flag off counts as gone too.
    return state != nullptr && state->alive ? state : nullptr;
}

bool TweenHandle::IsAlive() const {
    return Live() != nullptr;
}

void TweenHandle::Kill(bool complete) {
    if (_runner != nullptr) {
        _runner->Kill(_index, _generation, complete);
    }
}

void TweenHandle::Pause() {
    if (TweenState* s = Live()) {
        s->paused = true;
    }
}

void TweenHandle::Resume() {
    if (TweenState* s = Live()) {
        s->paused = false;
    }
}

bool TweenHandle::IsPaused() const {
    const TweenState* s = Live();
    // A dead handle is not paused, even if its tween was paused when it ended.
    return s != nullptr && s->paused;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (TweenState* s = Live()) {
        s->ease = ease;
        // A curve set earlier is still kept in the state, so switching to another ease and back to
        // Curve works without passing it again.
        if (ease == Ease::Curve && !s->curve) {
            Debug::LogError(
                "tween ease set to Curve without a curve; pass the AnimationCurve itself "
                "(SetEase(curve)) - the tween keeps a linear ease");
            s->ease = Ease::Linear;
        }
    }
    return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease, float overshoot, float period) {
    // Goes first for its curve check; the two numbers are stored even if that falls back to
    // linear.
    SetEase(ease);
    if (TweenState* s = Live()) {
        s->overshoot = overshoot;
        s->period = period;
    }
    return *this;
}

TweenHandle& TweenHandle::SetEase(const AnimationCurve& curve) {
    if (TweenState* s = Live()) {
        // Checked just for a live tween, so a dead handle logs nothing. A refused curve leaves the
        // earlier ease and curve in place.
        const std::string problem = curve.Validate();
        if (!problem.empty()) {
            Debug::LogError("tween ease curve refused: " + problem);
            return *this;
        }
        // The tween gets its own copy, so the caller may change or destroy the curve afterwards.
        s->curve = std::make_shared<const AnimationCurve>(curve);
        s->ease = Ease::Curve;
    }
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (TweenState* s = Live()) {
        // NaN would slip past the sign test alone, hence the finite test.
        if (!std::isfinite(seconds) || seconds < 0) {
            Debug::LogError(
                Format("tween delay {0} refused: give a delay of 0 or more seconds", seconds));
            return *this;
        }
        s->timing.delay = seconds;
    }
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (TweenState* s = Live()) {
        // A refusal also leaves the loop type as it was. -2 is refused, -1 means endless.
        if (loops < kInfiniteLoops) {
            Debug::LogError(
                Format("tween loop count {0} refused: give a count of 1 or more, "
                       "or kInfiniteLoops (-1) for endless loops",
                       loops));
            return *this;
        }
        // Zero is taken as one loop rather than refused.
        s->timing.loops = loops == 0 ? 1 : loops;
        s->timing.loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::SetRelative(bool relative) {
    if (TweenState* s = Live()) {
        s->relative = relative;
    }
    return *this;
}

TweenHandle& TweenHandle::SetUnscaled(bool unscaled) {
    if (TweenState* s = Live()) {
        s->unscaled = unscaled;
    }
    return *this;
}

TweenHandle& TweenHandle::From() {
    if (TweenState* s = Live()) {
        // Just raises a flag, and no call on the handle lowers it again.
        s->from = true;
    }
    return *this;
}

TweenHandle& TweenHandle::OnStart(std::function<void()> callback) {
    if (TweenState* s = Live()) {
        // Each event holds one callback, so a second call replaces the first. On a dead handle the
        // callback is dropped without running.
        s->onStart = std::move(callback);
    }
    return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void()> callback) {
    if (TweenState* s = Live()) {
        s->onUpdate = std::move(callback);
    }
    return *this;
}

TweenHandle& TweenHandle::OnStepComplete(std::function<void()> callback) {
    if (TweenState* s = Live()) {
        s->onStepComplete = std::move(callback);
    }
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (TweenState* s = Live()) {
        s->onComplete = std::move(callback);
    }
    return *this;
}

TweenHandle& TweenHandle::OnKill(std::function<void()> callback) {
    if (TweenState* s = Live()) {
        s->onKill = std::move(callback);
    }
    return *this;
}

float TweenHandle::Elapsed() const {
    const TweenState* s = Live();
    return s != nullptr ? s->elapsed : 0.0f;
}

float TweenHandle::TotalDuration() const {
    const TweenState* s = Live();
    // The engine:: prefix is needed, since the plain name would find this method instead of the
    // free function that takes a timing.
    return s != nullptr ? engine::TotalDuration(s->timing) : 0.0f;
}

float TweenHandle::Delay() const {
    const TweenState* s = Live();
    // 0 can mean a dead handle or a tween without delay; IsAlive tells them apart.
    return s != nullptr ? s->timing.delay : 0.0f;
}

}  // namespace engine
