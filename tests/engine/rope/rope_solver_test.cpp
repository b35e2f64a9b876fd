// The rope solver on its own: hanging, paying out and hauling in, pins, tearing.
#include "engine/rope/rope_solver.h"

#include <cmath>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "support/allocation/allocation_counter.h"

namespace engine {
namespace {

// At 0.02 s a step, one simulated second is 50 steps.
constexpr float kDt = 0.02f;

// A rope pinned at the origin, hanging straight down, with a few settled steps.
struct HangingRope {
    // Settings go through Validate first, so a table entry with a bad value shows up as a failed
    // expectation here and not as an odd hang later. The rope then runs for 2 s, so tests start
    // measuring from rest.
    explicit HangingRope(RopeSettings s = {}) {
        EXPECT_EQ(RopeSolver::Validate(s), "");
        rope.Build(s, glm::vec3(0), glm::vec3(0, -1, 0));
        Simulate(2.0f);
    }
    // The start is pinned again before each step, so a test that moves `top` between calls carries
    // the rope's upper end along.
    void Simulate(float seconds) {
        for (float t = 0; t < seconds; t += kDt) {
            rope.Pin(RopeEnd::Start, top);
            rope.Step(kDt);
        }
    }
    // This is the straight distance from the pin to the free end, not the length along the rope.
    // The two agree only once the rope hangs straight, so settle it with Simulate before
    // comparing.
    float Drop() const { return glm::length(rope.EndPosition(RopeEnd::End) - top); }

    glm::vec3 top{0};
    RopeSolver rope;
};

// The rest length is a stored setting and must match closely, while the measured drop gets 5 cm
// for the stretch that the solver leaves under gravity. The pinned end is compared exactly,
// because a pin places it and does not merely pull it.
TEST(RopeSolver, HangsAtItsRestLengthBelowThePin) {
    HangingRope h;
    EXPECT_NEAR(h.rope.RestLength(), 5.0f, 1e-4f);
    EXPECT_NEAR(h.Drop(), 5.0f, 0.05f);
    EXPECT_NEAR(h.rope.EndPosition(RopeEnd::End).x, 0.0f, 1e-3f);
    EXPECT_EQ(h.rope.EndPosition(RopeEnd::Start), glm::vec3(0));
}

struct CursorCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    RopeEnd cursorEnd;
    float change;  // metres paid out (+) or hauled in (-)
};

class RopeCursor : public testing::TestWithParam<CursorCase> {};

TEST_P(RopeCursor, ChangesTheLengthByTheAmountAsked) {
    RopeSettings s;
    s.cursorEnd = GetParam().cursorEnd;
    HangingRope h(s);
    // Comparing the drop before and after cancels the small stretch that is present in both.
    const float before = h.Drop();
    // At 0.25 m a segment, 2 m of change is worth 8 segments, so the count has to move.
    const int particlesBefore = h.rope.ParticleCount();

    ASSERT_TRUE(h.rope.SetRestLength(h.rope.RestLength() + GetParam().change));
    h.Simulate(3.0f);

    EXPECT_NEAR(h.rope.RestLength(), 5.0f + GetParam().change, 1e-4f);
    EXPECT_NEAR(h.Drop() - before, GetParam().change, 0.05f);
    // Rope is added or removed as whole segments, not by stretching all of them.
    EXPECT_NE(h.rope.ParticleCount(), particlesBefore);
}

// The last row leaves 5 - 4.9 = 0.1 m, less than one 0.25 m segment, which covers a rope shorter
// than its own resolution.
INSTANTIATE_TEST_SUITE_P(Table, RopeCursor,
                         testing::Values(CursorCase{"PayOutAtStart", RopeEnd::Start, 2.0f},
                                         CursorCase{"PayOutAtEnd", RopeEnd::End, 2.0f},
                                         CursorCase{"HaulInAtStart", RopeEnd::Start, -2.0f},
                                         CursorCase{"HaulInAtEnd", RopeEnd::End, -2.0f},
                                         CursorCase{"HaulInAlmostAll", RopeEnd::Start, -4.9f}),
                         [](const testing::TestParamInfo<CursorCase>& info) {
                             return info.param.name;
                         });

TEST(RopeSolver, PayingOutInSmallStepsMatchesOneBigStep) {
    HangingRope h;
    // As a tween drives the cursor: many small absolute lengths, one per frame.
    for (int i = 1; i <= 60; ++i) {
        // Each length is computed from 5 and not added to the last one, so rounding does not build
        // up: i = 30 gives 6 m and i = 60 gives 7 m.
        h.rope.SetRestLength(5.0f + 2.0f * static_cast<float>(i) / 60.0f);
        h.rope.Pin(RopeEnd::Start, h.top);
        h.rope.Step(kDt);
    }
    h.Simulate(3.0f);
    EXPECT_NEAR(h.rope.RestLength(), 7.0f, 1e-4f);
    EXPECT_NEAR(h.Drop(), 7.0f, 0.07f);
}

TEST(RopeSolver, RefusesALengthThatIsNotPositive) {
    HangingRope h;
    // NaN is listed apart from the negative values because it fails every comparison, so a plain
    // "not above zero" check written as `<= 0` would let it through.
    for (float bad : {0.0f, -1.0f, NAN, INFINITY}) {
        EXPECT_FALSE(h.rope.SetRestLength(bad)) << bad;
        // Checked after each refusal: a refused length must leave the earlier one in force.
        EXPECT_NEAR(h.rope.RestLength(), 5.0f, 1e-4f);
    }
}

// Validate returns an empty text for good settings and otherwise a message. Each object here
// spoils one field, and only the field's name is looked for, so the rest of the wording may
// change.
TEST(RopeSolver, ValidateNamesTheBadSetting) {
    RopeSettings zero;
    zero.restLength = 0;
    EXPECT_NE(RopeSolver::Validate(zero).find("rest length"), std::string::npos);
    RopeSettings coarse;
    coarse.resolution = -1;
    EXPECT_NE(RopeSolver::Validate(coarse).find("resolution"), std::string::npos);
    RopeSettings loose;
    loose.iterations = 0;
    EXPECT_NE(RopeSolver::Validate(loose).find("iterations"), std::string::npos);
}

TEST(RopeSolver, CapacityLimitsPayingOutWithAWarningNotAGrowth) {
    RopeSettings s;
    s.maxParticles = 24;  // 5 m at 0.25 m is 21 particles
    HangingRope h(s);
    ASSERT_TRUE(h.rope.SetRestLength(20.0f));
    // 20 m at 0.25 m would take 81 particles. The count stops at 24, yet the full length is
    // accepted and reported.
    EXPECT_EQ(h.rope.ParticleCount(), 24);
    EXPECT_NEAR(h.rope.RestLength(), 20.0f, 1e-3f);
}

// Both ends pinned and pulled apart to 1.5 times the rope's length.
float StretchAndCountTears(bool tearing, float multiplier) {
    RopeSettings s;
    s.restLength = 4;
    s.tearingEnabled = tearing;
    s.tearResistanceMultiplier = multiplier;
    // Without gravity, all the stretch comes from the pins moving apart.
    s.gravity = glm::vec3(0);
    RopeSolver rope;
    rope.Build(s, glm::vec3(0), glm::vec3(1, 0, 0));
    for (int i = 0; i < 50; ++i) {
        // The far pin moves from 4 m to 6 m over 25 steps, 8 cm a step, and then stays there. At i
        // = 10 it is at 4.8 m, a stretch of 20%.
        const float reach = 4.0f + 2.0f * static_cast<float>(std::min(i, 25)) / 25.0f;
        rope.Pin(RopeEnd::Start, glm::vec3(0));
        rope.Pin(RopeEnd::End, glm::vec3(reach, 0, 0));
        rope.Step(kDt);
    }
    return static_cast<float>(rope.TornSegmentCount());
}

TEST(RopeSolver, TearsOnlyWithTearingOn) {
    // Both calls use a threshold of 5%, far below the 50% stretch, so only the switch can make the
    // difference.
    EXPECT_EQ(StretchAndCountTears(false, 50), 0);
    EXPECT_GT(StretchAndCountTears(true, 50), 0);
}

TEST(RopeSolver, TearResistanceMultiplierSetsTheThreshold) {
    // 50% stretch: a multiplier of 1000 (double length allowed) holds, 100 (10%) tears.
    EXPECT_EQ(StretchAndCountTears(true, 1000), 0);
    EXPECT_GT(StretchAndCountTears(true, 100), 0);
}

TEST(RopeSolver, ATornRopeFallsApartBetweenItsPins) {
    RopeSettings s;
    s.restLength = 4;
    s.tearingEnabled = true;
    s.tearResistanceMultiplier = 50;  // tears at 5% stretch
    RopeSolver rope;
    rope.Build(s, glm::vec3(0), glm::vec3(1, 0, 0));
    float reach = 4;
    for (int i = 0; i < 200; ++i) {
        // The pin stops moving at the first tear, so `reach` records how far the rope was
        // stretched when it gave way. Each step adds 1.25% of the 4 m, so the 5% threshold is met
        // after about four steps.
        if (!rope.IsTorn()) {
            reach += 0.05f;  // the far end is carried away
        }
        rope.Pin(RopeEnd::Start, glm::vec3(0));
        rope.Pin(RopeEnd::End, glm::vec3(reach, 0, 0));
        rope.Step(kDt);
    }
    ASSERT_TRUE(rope.IsTorn());
    // The tear may come late, but before 10% stretch, twice the threshold.
    EXPECT_LT(reach, 4.0f * 1.1f);
    // Both pieces now hang from their pins instead of spanning the gap.
    float lowest = 0;
    for (const glm::vec3& p : rope.Positions()) {
        lowest = std::min(lowest, p.y);
    }
    EXPECT_LT(lowest, -1.0f);
    // The pins are more than 4 m apart, so a sum that included the gap could not be below the rest
    // length. This holds only if torn segments are left out.
    EXPECT_LT(rope.CurrentLength(), rope.RestLength());
}

TEST(RopeSolver, StaysFiniteWithBothEndsOnOnePoint) {
    RopeSettings s;
    RopeSolver rope;
    rope.Build(s, glm::vec3(1, 2, 3), glm::vec3(0));
    // With both pins on one point the ends have no direction between them, and dividing by that
    // zero distance would spread NaN through the particles.
    for (int i = 0; i < 100; ++i) {
        rope.Pin(RopeEnd::Start, glm::vec3(1, 2, 3));
        rope.Pin(RopeEnd::End, glm::vec3(1, 2, 3));
        rope.Step(kDt);
    }
    for (const glm::vec3& p : rope.Positions()) {
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    }
}

TEST(RopeSolver, StepsAndCursorChangesAllocateNothing) {
    HangingRope h;
    // Taken after the rope is built and settled, so only the steps and length changes below are
    // counted.
    const long before = cqtest::AllocationCount();
    for (int i = 0; i < 200; ++i) {
        // The length swings between 2 m and 8 m, so segments are both added and removed during the
        // count.
        h.rope.SetRestLength(5.0f + 3.0f * std::sin(static_cast<float>(i) * 0.05f));
        h.rope.Pin(RopeEnd::Start, h.top);
        h.rope.Step(kDt);
    }
    EXPECT_EQ(cqtest::AllocationCount(), before);
}

}  // namespace
}  // namespace engine
