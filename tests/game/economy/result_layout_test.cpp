// The result screens lay out in portrait from 720 x 1280 to 1440 x 3200: every key widget
// inside the screen and none over another, on the canvas settings a menu may use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "result_screens_fixture.h"

namespace {

// Opens both result screens at a range of portrait sizes and canvas settings and measures where
// their widgets land. Each row is applied to the canvas and the input's screen size before a
// screen is opened. The rectangles are then read back and compared with the screen's edges and
// with each other. A last pass asks the player helper for a tap point on each button, which covers
// what rectangles alone can't show.
struct Screen {
    glm::vec2 size;
    glm::vec2 reference;
    float match;
};

class ResultLayout : public rewardstest::ResultScreensTest,
                     public ::testing::WithParamInterface<Screen> {
  public:
    // The rectangles of PATHS (under ROOT) inside the screen and apart from one another.
    void ExpectApart(const std::string& root, const std::vector<std::string>& paths) {
        // The edges come from the row, so the test must already have given the engine the same
        // size.
        const glm::vec2 screen = GetParam().size;
        std::vector<engine::UiRect> rects;
        for (const std::string& path : paths) {
            engine::GameObject* object = engine.Find(root + "/" + path);
            // A fatal failure leaves this helper but not the test that called it, so a missing
            // widget skips the remaining paths and the overlap check while the test goes on.
            ASSERT_NE(object, nullptr) << path;
            const engine::UiRect r = object->GetComponent<engine::RectTransform>()->ScreenRect();
            EXPECT_GE(r.x, 0) << path;
            EXPECT_GE(r.y, 0) << path;
            // Half a pixel is allowed for rounding at the right and bottom edges, so 720.5 still
            // passes on a screen 720 wide.
            EXPECT_LE(r.x + r.width, screen.x + 0.5f) << path;
            EXPECT_LE(r.y + r.height, screen.y + 0.5f) << path;
            EXPECT_GT(r.width, 40) << path << " is big enough to see and touch";
            rects.push_back(r);
        }
        // Starting j after i compares each pair once and never a widget with itself. The 11 paths
        // of the complete screen give 55 pairs.
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const engine::UiRect& a = rects[i];
                const engine::UiRect& b = rects[j];
                // Strict comparisons let widgets touch: one ending at 100 and another starting at
                // 100 do not overlap.
                const bool overlap = a.x < b.x + b.width && b.x < a.x + a.width &&
                                     a.y < b.y + b.height && b.y < a.y + a.height;
                EXPECT_FALSE(overlap) << paths[i] << " overlaps " << paths[j];
            }
    }
};

TEST_P(ResultLayout, KeyWidgetsFitTheScreenApart) {
    const Screen s = GetParam();
    // SetUp has already built the menu at 1080 x 1920 with match 0.5, so the row's settings
    // replace those before anything is opened.
    canvas->referenceResolution = s.reference;
    canvas->matchWidthOrHeight = s.match;
    engine.input.screenSize = s.size;
    OpenComplete(1200, 10);
    game::UILevelFail::OverloadedFail = false;
    fail->gameObject->SetActive(true);
    // The key is set between two openings, so the layout measured is that of an opening which
    // finds FirstTimeLoad at 1.
    prefs.SetInt("FirstTimeLoad", 1);
    fail->gameObject->SetActive(false);
    fail->gameObject->SetActive(true);
    engine.Step();

    // Both screens are active here, but each is checked in a call of its own, so widgets of one
    // may lie over widgets of the other.
    ExpectApart(
        rewardstest::kComplete,
        {"RewardPanel/Title", "RewardPanel/Stars/Star1Slot", "RewardPanel/Stars/Star2Slot",
         "RewardPanel/Stars/Star3Slot", "RewardPanel/Damage/Label", "RewardPanel/Damage/Percentage",
         "RewardPanel/Damage/Bar", "RewardPanel/Reward", "RewardPanel/Multiplier/Meter",
         "RewardPanel/Multiplier/MultiplyButton", "RewardPanel/ClaimButton"});
    ExpectApart(rewardstest::kFail, {"FailPanel/Title", "FailPanel/Icon", "FailPanel/NormalHint",
                                     "FailPanel/RetryButton", "FailPanel/HomeButton"});
    // Both buttons take a finger's tap at their centre (nothing lies over them).
    glm::vec2 point;
    EXPECT_TRUE(player.ScreenPointOf(rewardstest::kRetry, &point));
    EXPECT_TRUE(player.ScreenPointOf(rewardstest::kHome, &point));
    // The fail screen was added to the canvas after the complete screen and can cover it, so it
    // has to go before the buttons beneath are probed.
    fail->gameObject->SetActive(false);
    engine.Step();
    EXPECT_TRUE(player.ScreenPointOf(rewardstest::kClaim, &point));
    EXPECT_TRUE(player.ScreenPointOf(rewardstest::kMultiply, &point));
}

INSTANTIATE_TEST_SUITE_P(Portrait, ResultLayout,
                         ::testing::Values(Screen{{720, 1280}, {1080, 1920}, 0.5f},
                                           Screen{{1080, 1920}, {1080, 1920}, 0.5f},
                                           Screen{{1080, 2340}, {1080, 1920}, 0.5f},
                                           Screen{{1440, 3200}, {1080, 1920}, 0.5f},
                                           Screen{{720, 1280}, {1080, 2340}, 0.0f},
                                           Screen{{1440, 3200}, {1080, 2340}, 0.0f},
                                           Screen{{720, 1280}, {1080, 1920}, 1.0f},
                                           Screen{{1440, 3200}, {1080, 1920}, 1.0f}),
                         [](const auto& info) {
                             const Screen& s = info.param;
                             // Test names may not hold a dot, so match is written times ten: the
                             // first row becomes 720x1280_Ref1920_Match5. Rows that share size and
                             // reference differ in match, which keeps the names unique.
                             return std::to_string(int(s.size.x)) + "x" +
                                    std::to_string(int(s.size.y)) + "_Ref" +
                                    std::to_string(int(s.reference.y)) + "_Match" +
                                    std::to_string(int(s.match * 10));
                         });

}  // namespace
