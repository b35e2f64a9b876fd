// Sequences: steps placed in time through their delays.
#include "engine/tween/tween_sequence.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {

// Builds a timeline purely by raising delays: Append places a step at _end, Join at _lastStart,
// and _end moves to the latest finish so far. No step watches another while running, so killing
// one doesn't move those after it. Once an endless step is placed, later ones are killed.
void TweenSequence::Place(TweenHandle& tween, float at) {
    if (!tween.IsAlive()) {
        return;  // refused when it was made; the reason is already in the log
    }
    if (_endless) {
        Debug::LogError("TweenSequence: a step follows an endless tween and would never run");
        tween.Kill();
        return;
    }
    // Both are read before the delay changes, as the total includes it. At 2 with an own delay of
    // 0.5 and a duration of 1, the delay becomes 2.5 and the end 3.5.
    const float ownDelay = tween.Delay();
    const float total = tween.TotalDuration();
    tween.SetDelay(at + ownDelay);
    if (total < 0) {
        _endless = true;
    } else {
        _end = std::max(_end, at + total);
    }
    _steps.push_back(tween);
}

TweenSequence& TweenSequence::Append(TweenHandle tween) {
    _lastStart = _end;
    Place(tween, _lastStart);
    return *this;
}

TweenSequence& TweenSequence::Join(TweenHandle tween) {
    Place(tween, _lastStart);
    return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0) {
        Debug::LogError(
            Format("TweenSequence: interval {0} refused; give 0 or more seconds", seconds));
        return *this;
    }
    _end += seconds;
    return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> callback) {
    // A zero-length tween with an empty setter, used only for its completion.
    TweenHandle step = Tween::Float(_owner, 0, 0, 0, [](float) {});
    step.OnComplete(std::move(callback));
    return Append(step);
}

bool TweenSequence::IsAlive() const {
    return std::any_of(_steps.begin(), _steps.end(),
                       [](const TweenHandle& h) { return h.IsAlive(); });
}

void TweenSequence::Kill(bool complete) {
    for (TweenHandle& step : _steps) {
        step.Kill(complete);
    }
}

}  // namespace engine
