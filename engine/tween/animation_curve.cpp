// Hermite evaluation of keyframed curves.
#include "engine/tween/animation_curve.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/format.h"

namespace engine {

// Holds the keys exactly as given and turns a time into a value by blending the two keys around
// it. Construction checks nothing: Validate is the separate step that reports unusable keys, and
// Evaluate relies on its rules, since the binary search needs keys in increasing time. Evaluation
// changes no state.
AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {}

AnimationCurve AnimationCurve::Linear01() {
    return AnimationCurve({{0, 0, 1, 1}, {1, 1, 1, 1}});
}

AnimationCurve AnimationCurve::EaseInOut01() {
    return AnimationCurve({{0, 0, 0, 0}, {1, 1, 0, 0}});
}

std::string AnimationCurve::Validate() const {
    if (_keys.empty()) {
        return "the curve has no keyframes; give at least one {time, value} key";
    }
    for (std::size_t i = 0; i < _keys.size(); ++i) {
        const Keyframe& k = _keys[i];
        if (!std::isfinite(k.time) || !std::isfinite(k.value) || !std::isfinite(k.inTangent) ||
            !std::isfinite(k.outTangent)) {
            return Format("keyframe {0} holds a number that is not finite", i);
        }
        // Equal times are refused as well as falling ones, so one time cannot hold two values.
        if (i > 0 && !(k.time > _keys[i - 1].time)) {
            return Format(
                "keyframe {0} at time {1} does not come after keyframe {2} at {3}; "
                "list keys in increasing time",
                i, k.time, i - 1, _keys[i - 1].time);
        }
    }
    return {};
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) {
        return 0;
    }
    if (time <= _keys.front().time) {
        return _keys.front().value;
    }
    if (time >= _keys.back().time) {
        return _keys.back().value;
    }
    // First key whose time is above `time`; the segment runs from the key before it.
    const auto next = std::upper_bound(_keys.begin(), _keys.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    // With ordered keys, a time that is a number and passed both end checks lies strictly inside
    // the curve, so a key exists on each side. A single key never gets this far.
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    const float span = b.time - a.time;
    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time while s runs from 0 to 1, so each is scaled by span.
    // EaseInOut01 at 0.25 leaves only h01: -2 * 0.015625 + 3 * 0.0625 = 0.15625.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace engine
