// The tween clock: delays, loops of every type, zero and endless durations.
#include "engine/tween/tween_timing.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Checks the pure timing functions with plain numbers, without an engine or a runner. A table row
// pairs a timing and an elapsed time with the expected progress, and EvaluateTiming turns the
// first two into the third. Timings are written as delay, duration, loop count and loop type.
struct TimingCase {
    const char* name;
    TweenTiming timing;
    float elapsed;
    bool started;
    bool complete;
    int loop;
    float position;
};

class TweenTimingTable : public testing::TestWithParam<TimingCase> {};

TEST_P(TweenTimingTable, ReportsWhereTheTweenStands) {
    const TimingCase& c = GetParam();
    const TweenProgress p = EvaluateTiming(c.timing, c.elapsed);
    EXPECT_EQ(p.started, c.started);
    EXPECT_EQ(p.complete, c.complete);
    // Before the start the loop and position are not compared; the zeros in those rows are
    // fillers.
    if (c.started) {
        EXPECT_EQ(p.loop, c.loop);
        EXPECT_NEAR(p.position, c.position, 1e-5f);
    }
}

constexpr auto R = LoopType::Restart;
constexpr auto Y = LoopType::Yoyo;

// With a delay, (1.5 - 0.5) / 2 gives position 0.5. On a yoyo, 7.25 is a quarter into loop 7, an
// odd one that runs backwards, so the position is 1 - 0.25 = 0.75.
INSTANTIATE_TEST_SUITE_P(
    Table, TweenTimingTable,
    testing::Values(
        TimingCase{"InsideTheDelay", {0.5f, 1, 1, R}, 0.25f, false, false, 0, 0},
        TimingCase{"HalfWay", {0, 1, 1, R}, 0.5f, true, false, 0, 0.5f},
        TimingCase{"HalfWayAfterDelay", {0.5f, 2, 1, R}, 1.5f, true, false, 0, 0.5f},
        TimingCase{"DoneAtTheEnd", {0, 1, 1, R}, 1.0f, true, true, 0, 1},
        TimingCase{"RestartSecondLoop", {0, 1, 2, R}, 1.25f, true, false, 1, 0.25f},
        TimingCase{"YoyoComesBack", {0, 1, 2, Y}, 1.5f, true, false, 1, 0.5f},
        TimingCase{"YoyoEvenLoopsEndAtStart", {0, 1, 2, Y}, 2.0f, true, true, 1, 0},
        TimingCase{"YoyoOddLoopsEndAtEnd", {0, 1, 3, Y}, 3.5f, true, true, 2, 1},
        TimingCase{"EndlessNeverEnds", {0, 1, kInfiniteLoops, R}, 100.25f, true, false, 100, 0.25f},
        TimingCase{"EndlessYoyo", {0, 1, kInfiniteLoops, Y}, 7.25f, true, false, 7, 0.75f},
        TimingCase{"ZeroLengthEndsAtOnce", {0, 0, 1, R}, 0, true, true, 0, 1},
        TimingCase{"ZeroLengthWaitsForItsDelay", {1, 0, 1, R}, 0.5f, false, false, 0, 0},
        TimingCase{"ZeroLengthAfterDelay", {1, 0, 1, R}, 1.0f, true, true, 0, 1}),
    [](const testing::TestParamInfo<TimingCase>& info) { return info.param.name; });

TEST(TweenTiming, TotalDurationCountsDelayAndLoops) {
    EXPECT_FLOAT_EQ(TotalDuration({0.5f, 1, 2, LoopType::Yoyo}), 2.5f);
    // An endless tween has no total, which is reported as a negative number.
    EXPECT_LT(TotalDuration({0, 1, kInfiniteLoops, LoopType::Restart}), 0);
}

}  // namespace
}  // namespace engine
