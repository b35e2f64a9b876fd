// Canvas scaling from the 1080 x 1920 reference, and layouts that stay put on screens
// from tiny to huge (and across a resize while running).
#include <gtest/gtest.h>

#include <cmath>

#include "ui_fixture.h"

namespace {

using engine::Canvas;
using engine::RectTransform;

TEST(CanvasScale, MatchesWidthAndHeightHalfAndHalf) {
    struct Case {
        glm::vec2 screen;
        float match;
        float expected;
    };
    const Case cases[] = {
        {{1080, 1920}, 0.5f, 1.0f},
        {{540, 960}, 0.5f, 0.5f},  // half of both: half the scale
        {{2160, 3840}, 0.5f, 2.0f},
        {{1080, 3840}, 0.5f, std::sqrt(2.0f)},  // twice as tall only: the geometric middle
        {{1080, 3840}, 0.0f, 1.0f},             // matching the width ignores the height
        {{1080, 3840}, 1.0f, 2.0f},
        {{1, 1}, 0.5f, Canvas::kMinScale},  // clamped, never zero
        {{0, 0}, 0.5f, 1.0f},               // no screen (minimised): unchanged units
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Canvas::ComputeScaleFactor(c.screen, {1080, 1920}, c.match), c.expected, 1e-4f)
            << c.screen.x << " x " << c.screen.y << " match " << c.match;
}

class LayoutAcrossScreens : public uitest::UiTest,
                            public ::testing::WithParamInterface<glm::vec2> {};

TEST_P(LayoutAcrossScreens, AnchoredElementsKeepTheirPlaces) {
    engine::GameObject* panel = MakeRect("Panel", {0, 0}, {0, 0});
    auto* panelRect = panel->GetComponent<RectTransform>();
    panelRect->anchorMin = {0, 0};
    panelRect->anchorMax = {1, 1};
    int clicks = 0;
    engine::Button* pause = MakeButton("Pause", {0, 0}, {200, 100}, &clicks, panel);
    auto* pauseRect = pause->gameObject->GetComponent<RectTransform>();
    pauseRect->anchorMin = pauseRect->anchorMax = pauseRect->pivot = {1, 1};
    pauseRect->SetAnchoredPosition({-20, -20});
    engine.Step(1);

    // Resizing while running keeps anchored positions (they are not re-authored).
    glm::vec2 screen = GetParam();
    engine.input.screenSize = screen;
    engine.Step(1);
    float scale = canvas->GetComponent<Canvas>()->ScaleFactor();
    ASSERT_TRUE(std::isfinite(scale));
    ASSERT_GT(scale, 0.0f);

    engine::UiRect full = panelRect->ScreenRect();
    EXPECT_NEAR(full.x, 0, 1e-2f);
    EXPECT_NEAR(full.y, 0, 1e-2f);
    EXPECT_NEAR(full.width, screen.x, screen.x * 1e-4f);
    EXPECT_NEAR(full.height, screen.y, screen.y * 1e-4f);

    engine::UiRect button = pauseRect->ScreenRect();
    EXPECT_NEAR(button.Max().x, screen.x - 20 * scale, screen.x * 1e-4f);
    EXPECT_NEAR(button.Max().y, screen.y - 20 * scale, screen.y * 1e-4f);
    EXPECT_NEAR(button.width, 200 * scale, 1e-2f + 200 * scale * 1e-4f);
    EXPECT_NEAR(pauseRect->AnchoredPosition().x, -20.0f, 1e-3f);

    if (button.width >= 1 && button.height >= 1) {  // big enough to touch
        Tap(button.Center());
        EXPECT_EQ(clicks, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutAcrossScreens,
                         ::testing::Values(glm::vec2(1080, 1920), glm::vec2(540, 1170),
                                           glm::vec2(1440, 3120), glm::vec2(320, 480),
                                           glm::vec2(1920, 1080), glm::vec2(8000, 16000),
                                           glm::vec2(2, 2)));

}  // namespace
