// Eases at known points, their ends, their names; authored curves.
#include "engine/tween/ease.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/tween/animation_curve.h"

namespace engine {
namespace {

// One row of the table: the eased value expected when a fraction t of the duration has passed.
struct EasePoint {
    Ease ease;
    float t;
    float expected;
};

class EaseAtKnownPoints : public testing::TestWithParam<EasePoint> {};

TEST_P(EaseAtKnownPoints, MatchesTheFormula) {
    const EasePoint& p = GetParam();
    EXPECT_NEAR(EvaluateEase(p.ease, p.t), p.expected, 1e-4f) << EaseName(p.ease) << " at " << p.t;
}

INSTANTIATE_TEST_SUITE_P(
    Table, EaseAtKnownPoints,
    testing::Values(
        EasePoint{Ease::Linear, 0.3f, 0.3f},
        EasePoint{Ease::InSine, 0.5f, 0.292893f},   // 1 - cos(pi/4)
        EasePoint{Ease::OutSine, 0.5f, 0.707107f},  // sin(pi/4)
        EasePoint{Ease::InOutSine, 0.25f, 0.146447f}, EasePoint{Ease::InQuad, 0.5f, 0.25f},
        EasePoint{Ease::OutQuad, 0.5f, 0.75f}, EasePoint{Ease::InOutQuad, 0.25f, 0.125f},
        EasePoint{Ease::InOutQuad, 0.75f, 0.875f}, EasePoint{Ease::InCubic, 0.5f, 0.125f},
        EasePoint{Ease::OutCubic, 0.5f, 0.875f}, EasePoint{Ease::InOutCubic, 0.25f, 0.0625f},
        EasePoint{Ease::InQuart, 0.5f, 0.0625f}, EasePoint{Ease::OutQuart, 0.5f, 0.9375f},
        EasePoint{Ease::InQuint, 0.5f, 0.03125f}, EasePoint{Ease::OutQuint, 0.5f, 0.96875f},
        EasePoint{Ease::InExpo, 0.5f, 0.03125f},  // 2^-5
        EasePoint{Ease::OutExpo, 0.5f, 0.96875f}, EasePoint{Ease::InOutExpo, 0.5f, 0.5f},
        EasePoint{Ease::InCirc, 0.5f, 0.133975f},  // 1 - sqrt(0.75)
        EasePoint{Ease::OutCirc, 0.5f, 0.866025f}, EasePoint{Ease::InBack, 0.5f, -0.0876975f},
        EasePoint{Ease::OutBack, 0.5f, 1.0876975f}, EasePoint{Ease::InOutBack, 0.5f, 0.5f},
        EasePoint{Ease::OutBounce, 0.5f, 0.765625f}, EasePoint{Ease::InBounce, 0.5f, 0.234375f},
        EasePoint{Ease::InOutBounce, 0.25f, 0.1171875f},
        EasePoint{Ease::InOutElastic, 0.5f, 0.5f}));

class EveryEase : public testing::TestWithParam<int> {};

// Holds for the whole list of eases, including Curve, which is evaluated here without any authored
// curve.
TEST_P(EveryEase, StartsAtZeroEndsAtOneAndStaysFinite) {
    const auto ease = static_cast<Ease>(GetParam());
    // Tighter than some plain formulas allow: InExpo as a bare power of two would give 2^-10,
    // about 0.001, at the start. The ends must therefore be exact, or a tween would jump on its
    // first or last frame.
    EXPECT_NEAR(EvaluateEase(ease, 0), 0, 1e-5f) << EaseName(ease);
    EXPECT_NEAR(EvaluateEase(ease, 1), 1, 1e-5f) << EaseName(ease);
    for (int i = 0; i <= 100; ++i) {
        const float v = EvaluateEase(ease, static_cast<float>(i) / 100);
        ASSERT_TRUE(std::isfinite(v)) << EaseName(ease);
        // Loose on purpose: Back and Elastic may leave the range 0 to 1, but a value of 3 would
        // mean a broken formula.
        ASSERT_LT(std::abs(v), 3.0f) << EaseName(ease);
    }
}

// Scene data names its eases as text, so each name must lead back to the ease it came from. Two
// eases sharing a name would fail here.
TEST_P(EveryEase, NameRoundTrips) {
    const auto ease = static_cast<Ease>(GetParam());
    EXPECT_EQ(ParseEase(EaseName(ease)), ease);
}

// Range leaves out its upper end, so the + 1 brings Curve in. This relies on the enum counting up
// from 0 without gaps and on Curve being last; an ease added after it would go untested.
INSTANTIATE_TEST_SUITE_P(All, EveryEase, testing::Range(0, static_cast<int>(Ease::Curve) + 1));

// Guards against clamping the result, which would flatten these eases without breaking the tests
// at their ends.
TEST(Ease, OvershootingEasesLeaveTheRange) {
    float maxOutBack = 0;
    float maxOutElastic = 0;
    float minInBack = 0;
    for (int i = 0; i <= 100; ++i) {
        const float t = static_cast<float>(i) / 100;
        maxOutBack = std::max(maxOutBack, EvaluateEase(Ease::OutBack, t));
        maxOutElastic = std::max(maxOutElastic, EvaluateEase(Ease::OutElastic, t));
        minInBack = std::min(minInBack, EvaluateEase(Ease::InBack, t));
    }
    // The limits leave room below the real peaks: OutBack is already at 1.0877 at t = 0.5, and
    // InBack at -0.0877.
    EXPECT_GT(maxOutBack, 1.05f);
    EXPECT_GT(maxOutElastic, 1.05f);
    EXPECT_LT(minInBack, -0.05f);
}

// Names must match in full and in case: neither a longer word that begins with OutQuad nor its
// lower-case form is accepted, and nothing falls back to the default ease.
TEST(Ease, UnknownNamesAreRefused) {
    EXPECT_EQ(ParseEase("OutQuadratic"), std::nullopt);
    EXPECT_EQ(ParseEase("outquad"), std::nullopt);
    EXPECT_EQ(ParseEase(""), std::nullopt);
    EXPECT_NE(EaseNameList().find("InOutBack"), std::string::npos);
}

// Pins the default, since changing it would alter the motion of any tween that relies on it.
TEST(Ease, DefaultIsOutQuad) {
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

TEST(AnimationCurve, EvaluatesBetweenAndBeyondItsKeys) {
    const AnimationCurve linear = AnimationCurve::Linear01();
    EXPECT_NEAR(linear.Evaluate(0.5f), 0.5f, 1e-6f);
    // Outside its keys the curve holds the end value instead of continuing the slope: -1 gives 0
    // and 2 gives 1.
    EXPECT_NEAR(linear.Evaluate(-1), 0, 1e-6f);
    EXPECT_NEAR(linear.Evaluate(2), 1, 1e-6f);

    const AnimationCurve smooth = AnimationCurve::EaseInOut01();
    // With s = 0.25 this is 3 * 0.0625 - 2 * 0.015625 = 0.1875 - 0.03125 = 0.15625.
    EXPECT_NEAR(smooth.Evaluate(0.25f), 0.15625f, 1e-6f);  // 3s^2 - 2s^3
    EXPECT_NEAR(smooth.Evaluate(0.5f), 0.5f, 1e-6f);

    // A bump: up to 2 at the middle key and back to 0.
    const AnimationCurve bump({{0, 0, 0, 0}, {1, 2, 0, 0}, {3, 0, 0, 0}});
    EXPECT_NEAR(bump.Evaluate(1), 2, 1e-6f);
    // Time 2 is halfway between the keys at 1 and 3. With flat slopes the value is halfway too,
    // from 2 down to 0. The segment is 2 long, so time has to be scaled to the segment first.
    EXPECT_NEAR(bump.Evaluate(2), 1, 1e-6f);
}

TEST(AnimationCurve, ValidateNamesTheProblem) {
    EXPECT_NE(AnimationCurve().Validate().find("no keyframes"), std::string::npos);
    // The third key goes back in time, from 1 to 0.5. The message counts keys from 0 and so calls
    // it keyframe 2.
    const AnimationCurve unsorted({{0, 0, 0, 0}, {1, 1, 0, 0}, {0.5f, 1, 0, 0}});
    EXPECT_NE(unsorted.Validate().find("keyframe 2"), std::string::npos);
    EXPECT_EQ(AnimationCurve::Linear01().Validate(), "");
}

}  // namespace
}  // namespace engine
