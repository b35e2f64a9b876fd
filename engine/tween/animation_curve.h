// An authored curve of keyframes (time, value, tangents), evaluated as cubic Hermite
// segments. Designers shape eases and progress bars with it.
#pragma once

#include <string>
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope arriving at the key
    float outTangent = 0;  // slope leaving the key
};

class AnimationCurve {
  public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // The straight line from (0, 0) to (1, 1).
    static AnimationCurve Linear01();
    // A smooth 0 -> 1 curve with flat ends.
    static AnimationCurve EaseInOut01();

    // Checks keys are in increasing time order with finite numbers; returns an empty
    // text when the curve is usable.
    std::string Validate() const;

    // Value at `time`; before the first key the first value, after the last the last value.
    // An empty curve reads 0.
    float Evaluate(float time) const;

    const std::vector<Keyframe>& Keys() const { return _keys; }
    bool Empty() const { return _keys.empty(); }

  private:
    std::vector<Keyframe> _keys;
};

}  // namespace engine
