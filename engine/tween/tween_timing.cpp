// Loop arithmetic of a tween.
#include "engine/tween/tween_timing.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Position at the very end of loop `loop` (1 forwards, 0 at the end of a backwards leg).
float EndPosition(const TweenTiming& timing, int loop) {
    return timing.loopType == LoopType::Yoyo && loop % 2 == 1 ? 0.0f : 1.0f;
}

// In loops: a millionth of a 10 s loop, well under any frame.
constexpr float kBoundarySlack = 1e-5f;

}  // namespace

float TotalDuration(const TweenTiming& timing) {
    if (timing.loops == kInfiniteLoops) {
        return -1;
    }
    return timing.delay + timing.duration * static_cast<float>(std::max(1, timing.loops));
}

TweenProgress EvaluateTiming(const TweenTiming& timing, float elapsed) {
    TweenProgress p;
    const float t = elapsed - timing.delay;
    if (t < 0) {
        return p;
    }
    p.started = true;
    const bool endless = timing.loops == kInfiniteLoops;
    const int loops = std::max(1, timing.loops);
    if (timing.duration <= 0) {
        // Nothing to play out: finish at once where the last loop would end.
        p.complete = true;
        p.loop = endless ? 0 : loops - 1;
        p.position = EndPosition(timing, p.loop);
        return p;
    }
    // Frame times add up with rounding: a loop within a hair of its end counts as ended,
    // so a tween of whole frames ends on the frame it should.
    const float loopsDone = std::floor(t / timing.duration + kBoundarySlack);
    if (!endless && loopsDone >= static_cast<float>(loops)) {
        p.complete = true;
        p.loop = loops - 1;
        p.position = EndPosition(timing, p.loop);
        return p;
    }
    // Large loop counts (endless tweens) stay exact enough in float for a game session.
    p.loop = static_cast<int>(std::min(loopsDone, 2.0e9f));
    const float local = std::clamp(t / timing.duration - loopsDone, 0.0f, 1.0f);
    const bool backwards = timing.loopType == LoopType::Yoyo && p.loop % 2 == 1;
    p.position = backwards ? 1 - local : local;
    return p;
}

}  // namespace engine
