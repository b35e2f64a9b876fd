/*
 * Checks the text helpers that fill numbered placeholders from their arguments and group the
 * digits of whole numbers by thousands.
 */
#include "engine/core/format.h"

#include <gtest/gtest.h>

namespace {

struct FormatCase {
    const char* pattern;
    const char* expected;
};

TEST(Format, IndexedPlaceholders) {
    const FormatCase cases[] = {
        {"UIItem_Purchased_{0}_{1}", "UIItem_Purchased_Skins_3"},
        {"{1}{0}", "3Skins"},
        {"{{0}}", "{0}"},  // escaped braces
        {"{2}", "{2}"},    // no such argument: left visible
        {"{x}", "{x}"},    // not a placeholder
        {"plain", "plain"},
    };
    // All patterns get the same two arguments, so {0} is Skins, {1} is 3 and {2} has nothing to
    // stand for.
    for (const auto& c : cases) {
        EXPECT_EQ(engine::Format(c.pattern, "Skins", 3), c.expected) << c.pattern;
    }
}

// The sign must not count as a digit, or -200 would come out with a comma after the minus.
TEST(Format, GroupedDigits) {
    EXPECT_EQ(engine::FormatGrouped(0), "0");
    EXPECT_EQ(engine::FormatGrouped(999), "999");
    EXPECT_EQ(engine::FormatGrouped(1000), "1,000");
    EXPECT_EQ(engine::FormatGrouped(1234567), "1,234,567");
    EXPECT_EQ(engine::FormatGrouped(-200), "-200");
    EXPECT_EQ(engine::FormatGrouped(-1234), "-1,234");
}

TEST(Format, BoolsAndFloats) {
    EXPECT_EQ(engine::Format("{0} {1}", true, 0.5f), "True 0.5");
}

}  // namespace
