// The angle wrap and range mapping the steering code reads the wheel with.
#include <gtest/gtest.h>

#include "game/truck/extension_methods.h"

namespace {

using game::ExtensionMethods;

// Checks two pure helpers, an angle wrap and a range mapping, against tables of inputs and
// expected results.
TEST(WrapAngle, TakesOffWholeTurnsKeepingTheSignAndFoldsOnlyPastAHalfTurn) {
    struct Case {
        float angle, wrapped;
    };
    // 719 loses one turn to 359, which is past 180 and so becomes -1; -190 is within one turn and
    // stays, as negative angles are not folded.
    const Case cases[] = {
        {540, 180}, {181, -179}, {-190, -190}, {180, 180}, {0, 0},
        {360, 0},   {719, -1},   {-540, -180}, {90, 90},   {270, -90},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ExtensionMethods::WrapAngle(c.angle), c.wrapped) << c.angle;
}

TEST(Remap, PutsAValueAtTheSamePlaceOfAnotherRange) {
    struct Case {
        float value, from1, to1, from2, to2, mapped;
    };
    // The target range may run backwards: 1 is the whole way from -1 to 1, so it lands on -45, the
    // far end of 45 to -45.
    const Case cases[] = {
        {0, -1, 1, 45, -45, 0},     {1, -1, 1, 45, -45, -45},  {-1, -1, 1, 45, -45, 45},
        {0.5f, 0, 1, 0, 10, 5},     {2, 0, 1, 0, 10, 20},  // not clamped
        {-120, -120, 120, 0, 1, 0}, {120, -120, 120, 0, 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ExtensionMethods::Remap(c.value, c.from1, c.to1, c.from2, c.to2), c.mapped)
            << c.value << " from " << c.from1 << ".." << c.to1;
}

}  // namespace
