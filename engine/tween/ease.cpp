// Penner's easing equations, written for progress in [0, 1].
#include "engine/tween/ease.h"

#include <cmath>

namespace engine {
namespace {

// Turns linear progress into eased progress by formula and translates eases to and from their
// names. EvaluateEase mostly writes the ease-in shape of a family and derives the other two
// through Out and InOut; bounce starts from its out shape and is mirrored to get the in one. The
// name functions share the EnumNames<Ease> table, so an ease needs an entry there to be named or
// parsed. No state is kept between calls.
constexpr float kPi = 3.14159265358979f;
constexpr float kHalfPi = kPi * 0.5f;

float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) {
        return n * t * t;
    }
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Elastic in, with amplitude a (at least 1) and period p.
float InElastic(float t, float a, float p) {
    // The ends are returned outright: the power of two below is still about 0.001 at t = 0, so the
    // formula would not start exactly at 0.
    if (t <= 0 || t >= 1) {
        return t <= 0 ? 0.0f : 1.0f;
    }
    if (p <= 0) {
        p = 0.3f;
    }
    float s;
    // The phase shift s is chosen so the wave equals 1 at t = 1. An amplitude under 1 could not
    // reach that and would take asin outside its domain, so it is raised to 1, where asin(1) gives
    // a quarter period.
    if (a < 1) {
        a = 1;
        s = p / 4;
    } else {
        s = p / (2 * kPi) * std::asin(1 / a);
    }
    t -= 1;
    return -(a * std::pow(2.0f, 10 * t) * std::sin((t - s) * (2 * kPi) / p));
}

// In-out built from an in ease: first half sped up, second half mirrored.
template <class F>
float InOut(float t, F in) {
    // With quad at t = 0.75 the second half gives 1 - 0.25 * 0.5 = 0.875. The halves meet at 0.5
    // because an in ease ends at 1.
    return t < 0.5f ? in(t * 2) * 0.5f : 1 - in((1 - t) * 2) * 0.5f;
}

// Runs the in ease backwards and upside down: quad at 0.25 gives 1 - 0.75 * 0.75 = 0.4375.
template <class F>
float Out(float t, F in) {
    return 1 - in(1 - t);
}

}  // namespace

float EvaluateEase(Ease ease, float t, float overshoot, float period) {
    const auto sine = [](float x) { return 1 - std::cos(x * kHalfPi); };
    const auto quad = [](float x) { return x * x; };
    const auto cubic = [](float x) { return x * x * x; };
    const auto quart = [](float x) { return x * x * x * x; };
    const auto quint = [](float x) { return x * x * x * x * x; };
    // Zero is special-cased because 2 to the power -10 is small but not 0.
    const auto expo = [](float x) { return x <= 0 ? 0.0f : std::pow(2.0f, 10 * (x - 1)); };
    // The max keeps the root real if progress lands slightly above 1.
    const auto circ = [](float x) { return 1 - std::sqrt(std::max(0.0f, 1 - x * x)); };
    // Negative while x is below overshoot / (overshoot + 1), about 0.63 for the default; that is
    // the pull back before the move.
    const auto back = [overshoot](float x) { return x * x * ((overshoot + 1) * x - overshoot); };
    // In-out back uses a larger overshoot so each half overshoots like the single eases.
    const float s2 = overshoot * 1.525f;
    const auto back2 = [s2](float x) { return x * x * ((s2 + 1) * x - s2); };
    const auto elastic = [overshoot, period](float x) { return InElastic(x, overshoot, period); };
    const auto elastic2 = [overshoot, period](float x) {
        // An unset period becomes 0.45 here, longer than the 0.3 InElastic would pick.
        return InElastic(x, overshoot, period > 0 ? period : 0.3f * 1.5f);
    };
    const auto bounce = [](float x) { return 1 - OutBounce(1 - x); };

    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return sine(t);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return -0.5f * (std::cos(kPi * t) - 1);
        case Ease::InQuad:
            return quad(t);
        case Ease::OutQuad:
            return Out(t, quad);
        case Ease::InOutQuad:
            return InOut(t, quad);
        case Ease::InCubic:
            return cubic(t);
        case Ease::OutCubic:
            return Out(t, cubic);
        case Ease::InOutCubic:
            return InOut(t, cubic);
        case Ease::InQuart:
            return quart(t);
        case Ease::OutQuart:
            return Out(t, quart);
        case Ease::InOutQuart:
            return InOut(t, quart);
        case Ease::InQuint:
            return quint(t);
        case Ease::OutQuint:
            return Out(t, quint);
        case Ease::InOutQuint:
            return InOut(t, quint);
        case Ease::InExpo:
            return expo(t);
        case Ease::OutExpo:
            return t >= 1 ? 1.0f : Out(t, expo);
        case Ease::InOutExpo:
            if (t <= 0 || t >= 1) {
                return t <= 0 ? 0.0f : 1.0f;
            }
            return InOut(t, expo);
        case Ease::InCirc:
            return circ(t);
        case Ease::OutCirc:
            return Out(t, circ);
        case Ease::InOutCirc:
            return InOut(t, circ);
        case Ease::InBack:
            return back(t);
        case Ease::OutBack:
            return Out(t, back);
        case Ease::InOutBack:
            return InOut(t, back2);
        case Ease::InElastic:
            return elastic(t);
        case Ease::OutElastic:
            return Out(t, elastic);
        case Ease::InOutElastic:
            return InOut(t, elastic2);
        case Ease::InBounce:
            return bounce(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return InOut(t, bounce);
        case Ease::Curve:
            return t;
    }
    // Reached only by a value outside the enumerators, which reads as linear.
    return t;
}

// The returned view points at a string literal in the table, so it stays valid after the call. A
// value not in the table gives an empty view.
std::string_view EaseName(Ease ease) {
    for (const auto& [value, name] : EnumNames<Ease>::values) {
        if (value == ease) {
            return name;
        }
    }
    return "";
}

// The comparison is case sensitive: "outquad" is not found.
std::optional<Ease> ParseEase(std::string_view name) {
    for (const auto& [value, text] : EnumNames<Ease>::values) {
        if (name == text) {
            return value;
        }
    }
    return std::nullopt;
}

std::string EaseNameList() {
    std::string list;
    for (const auto& [value, name] : EnumNames<Ease>::values) {
        if (!list.empty()) {
            list += ", ";
        }
        list += name;
    }
    return list;
}

}  // namespace engine
