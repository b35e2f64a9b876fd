// The next-truck panel and its pop-up lay out in portrait from 720 x 1280 to 1440 x 3200: the
// panel above the reward panel with nothing over anything, the intro's enlarged panel and the
// revealed truck on the screen, and the pop-up's claim button reachable by a finger.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "next_truck_fixture.h"

namespace {

// Checks screen rectangles of the next-truck panel, its animation and its pop-up over a table of
// screen sizes and canvas scalings. SetUp applies one row to the canvas of the result-screens
// fixture, and RectOf, Inside and Overlap turn object paths into geometric checks. The first test
// looks at the settled screen, the second follows the animation frame by frame, and the third
// claims the reward to bring up the pop-up. Stored progress has to be written before a mission is
// completed, since that decides whether a truck is revealed.
struct Screen {
    glm::vec2 size;
    glm::vec2 reference;
    float match;
};

// Allows half a pixel on each side for scaling: on a 720-wide screen a right edge at 720.4 passes
// and one at 720.6 does not.
bool Inside(const engine::UiRect& r, glm::vec2 screen) {
    return r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= screen.x + 0.5f &&
           r.y + r.height <= screen.y + 0.5f;
}

// Strict comparisons, so rectangles that merely share an edge do not overlap.
bool Overlap(const engine::UiRect& a, const engine::UiRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

class NextTruckLayout : public nexttrucktest::NextTruckTest,
                        public ::testing::WithParamInterface<Screen> {
  public:
    void SetUp() override {
        // The base set-up comes first because it provides the canvas changed below; the step at
        // the end lays everything out again before a test measures it.
        NextTruckTest::SetUp();
        const Screen s = GetParam();
        canvas->referenceResolution = s.reference;
        canvas->matchWidthOrHeight = s.match;
        engine.input.screenSize = s.size;
        engine.Step();
    }

    engine::UiRect RectOf(const std::string& path) {
        engine::GameObject* object = engine.Find(path);
        EXPECT_NE(object, nullptr) << path;
        // The failure is already recorded, so an empty rectangle is enough to let the remaining
        // paths be checked.
        if (object == nullptr)
            return {};
        return object->GetComponent<engine::RectTransform>()->ScreenRect();
    }

    // PATHS (under ROOT) inside the screen, big enough to see, and apart from one another.
    void ExpectApart(const std::string& root, const std::vector<std::string>& paths) {
        std::vector<engine::UiRect> rects;
        for (const std::string& path : paths) {
            const engine::UiRect r = RectOf(root + "/" + path);
            EXPECT_TRUE(Inside(r, GetParam().size)) << path << " leaves the screen";
            EXPECT_GT(r.width, 40) << path << " is big enough to see";
            rects.push_back(r);
        }
        // Starting at i + 1 compares each pair once and never a rectangle with itself; the 14
        // paths of the first test make 91 pairs.
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j)
                EXPECT_FALSE(Overlap(rects[i], rects[j])) << paths[i] << " overlaps " << paths[j];
    }

    // The canvas the shipped menu uses: as wide as the reference, whatever the screen.
    bool MenusOwnCanvas() const { return GetParam().match == 0; }
};

TEST_P(NextTruckLayout, ThePanelSitsAboveTheRewardPanelWithNothingOverAnything) {
    CompleteMission(0);
    ExpectApart(
        "MenuCanvas/LevelComplete",
        {"NextTruckProgress/CurrentSlot", "NextTruckProgress/Arrow", "NextTruckProgress/NextSlot",
         "NextTruckProgress/Bar", "NextTruckProgress/ProgressText", "RewardPanel/Title",
         "RewardPanel/Stars/Star1Slot", "RewardPanel/Stars/Star2Slot",
         "RewardPanel/Stars/Star3Slot", "RewardPanel/Damage", "RewardPanel/Reward",
         "RewardPanel/Multiplier/Meter", "RewardPanel/Multiplier/MultiplyButton",
         "RewardPanel/ClaimButton"});
    // The listed parts can be apart while their containers still cross, so the two whole panels
    // are compared as well.
    EXPECT_FALSE(
        Overlap(RectOf(nexttrucktest::kPanel), RectOf("MenuCanvas/LevelComplete/RewardPanel")));
    glm::vec2 point;
    EXPECT_TRUE(player.ScreenPointOf(rewardstest::kClaim, &point));
}

TEST_P(NextTruckLayout, TheIntroAndTheRevealStayOnTheScreen) {
    // With 2 stored, completing mission 2 fills the bar and reveals a truck. The screen is opened
    // here without CompleteMission, which would wait until the animation is over.
    prefs.SetFloat("lastVal", 2);
    game::GameDataManager::StartClassicMission(2);
    game::GameDataManager::CompleteClassicMission(3);
    complete->LevelCompleted(0, 3);
    // At its largest, before the bar moves.
    ASSERT_TRUE(player.RunUntil(
        [&] {
            // The small margin accepts a scale that ends a rounding error short of the full intro
            // size.
            return panel->transform->LocalScale().x >= game::UILevelComplete::kIntroScale - 1e-3f;
        },
        2, "the intro enlarges the panel"));
    // The enlarged sizes are held to the screen just for the width-matched canvas; the other
    // scalings are checked once the truck has settled.
    if (MenusOwnCanvas()) {
        EXPECT_TRUE(Inside(RectOf(nexttrucktest::kPanel), GetParam().size));
    }
    // Every frame of the reveal, its overshoot included.
    auto* icon = panel->newItemImage->GetComponent<engine::RectTransform>();
    ASSERT_TRUE(player.RunUntil(
        [&] {
            // The condition runs on every frame, which makes it the place to catch a brief
            // overshoot. Returning true after a failure ends the wait, so one bad frame is
            // reported once.
            if (MenusOwnCanvas() && !Inside(icon->ScreenRect(), GetParam().size)) {
                ADD_FAILURE() << "the revealed truck leaves the screen at scale "
                              << icon->transform->LocalScale().x;
                return true;
            }
            // Scale alone is not enough: the overshoot passes 3 on its way out, so the tween must
            // have finished too.
            return icon->transform->LocalScale().x >= 2.999f &&
                   !engine::Tween::IsTweening(icon->transform);
        },
        3, "the new truck is revealed"));

    ASSERT_TRUE(player.RunUntil([&] { return complete->_uiParent->ActiveSelf(); }, 4,
                                "the reward panel shows"));
    engine.Step();
    // Measured again now that the reward panel is up, since the two have to fit on the screen
    // together.
    const engine::UiRect settled =
        panel->newItemImage->GetComponent<engine::RectTransform>()->ScreenRect();
    EXPECT_TRUE(Inside(settled, GetParam().size));
    EXPECT_FALSE(Overlap(settled, RectOf("MenuCanvas/LevelComplete/RewardPanel/Title")))
        << "the revealed truck stays clear of the reward panel";
}

TEST_P(NextTruckLayout, ThePopUpFitsTheScreenAndItsClaimTakesAFinger) {
    prefs.SetFloat("lastVal", 2);
    CompleteMission(2);
    // The pop-up appears after the plain reward has been taken, so the claim comes before anything
    // is measured.
    ClaimReward();
    ASSERT_TRUE(popup->ActiveSelf());
    engine.Step();
    ExpectApart(nexttrucktest::kPopup, {"Window/Title", "Window/Showcase/TruckIcon",
                                        "Window/Caption", "Window/ClaimNewTruckButton"});
    glm::vec2 point;
    EXPECT_TRUE(player.ScreenPointOf(nexttrucktest::kClaimTruck, &point));
    // The reward's claim button still has a rectangle under the pop-up. A ray through its centre
    // must stop at the pop-up, or a finger there could press the button beneath.
    const engine::UiRect claim = RectOf(rewardstest::kClaim);
    engine::UiHit hit;
    ASSERT_TRUE(engine::UiSystem::Of(engine).Raycast(
        {claim.x + claim.width / 2, claim.y + claim.height / 2}, &hit));
    EXPECT_EQ(hit.object->Path(), nexttrucktest::kPopup)
        << "the pop-up covers the reward's buttons";
}

// Match 0 scales by width: 720 / 1080 is 2/3, which leaves 1280 / (2/3) = 1920 units of height,
// while 1440 x 3200 leaves 2400. The shorter canvas is the tighter fit for the stacked panels.
INSTANTIATE_TEST_SUITE_P(Portrait, NextTruckLayout,
                         ::testing::Values(Screen{{720, 1280}, {1080, 2340}, 0.0f},
                                           Screen{{1080, 1920}, {1080, 2340}, 0.0f},
                                           Screen{{1080, 2340}, {1080, 2340}, 0.0f},
                                           Screen{{1440, 3200}, {1080, 2340}, 0.0f},
                                           Screen{{720, 1280}, {1080, 1920}, 0.5f},
                                           Screen{{1440, 3200}, {1080, 1920}, 0.5f},
                                           Screen{{720, 1280}, {1080, 1920}, 1.0f},
                                           Screen{{1440, 3200}, {1080, 1920}, 1.0f}),
                         [](const auto& info) {
                             const Screen& s = info.param;
                             // Size alone repeats across rows, so the reference height and ten
                             // times the match join the name, as in 720x1280_Ref1920_Match5.
                             return std::to_string(int(s.size.x)) + "x" +
                                    std::to_string(int(s.size.y)) + "_Ref" +
                                    std::to_string(int(s.reference.y)) + "_Match" +
                                    std::to_string(int(s.match * 10));
                         });

}  // namespace
