// Coordinate and platform helpers, on a real camera and canvas.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "kit/utils/utils.h"
#include "kit_fixture.h"

namespace {

using Game::Scripts::Utils::Utils;

class UtilsTest : public kittest::KitTest {
  protected:
    void SetUp() override {
        // The expected pixel values below are fractions of this size; unequal sides make a mix-up
        // of width and height show.
        engine.input.screenSize = {1000, 2000};
        camera = Make("Camera")->AddComponent<engine::Camera>();  // at the origin, along +Z
        engine::GameObject* root = Make("Canvas");
        rootRect = root->AddComponent<engine::RectTransform>();
        canvas = root->AddComponent<engine::Canvas>();
    }
    engine::Camera* camera = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::RectTransform* rootRect = nullptr;
};

TEST_F(UtilsTest, ViewCentreIsTheRootCanvasPivot) {
    // The camera looks along +Z from the origin, so this point lies on its axis and projects to
    // the middle of the view.
    glm::vec2 p = Utils::WorldToCanvasPosition(*canvas, *camera, {0, 0, 10});
    EXPECT_NEAR(p.x, 0, 1e-3);
    EXPECT_NEAR(p.y, 0, 1e-3);

    // Pivot at the bottom-left: the centre is half the canvas away (the canvas fits the
    // screen in its own units, whatever sizeDelta said).
    rootRect->pivot = {0, 0};
    glm::vec2 size = rootRect->Size();
    // With a size of zero the two checks below would accept a result of zero and prove nothing.
    ASSERT_GT(size.x, 0);
    p = Utils::WorldToCanvasPosition(*canvas, *camera, {0, 0, 10});
    EXPECT_NEAR(p.x, size.x / 2, 1e-2);
    EXPECT_NEAR(p.y, size.y / 2, 1e-2);
}

TEST_F(UtilsTest, NestedCanvasGivesItsOwnLocalPoint) {
    engine::GameObject* child = Make("Child", canvas->transform);
    child->AddComponent<engine::RectTransform>();
    engine::Canvas* nested = child->AddComponent<engine::Canvas>();
    child->transform->SetLocalPosition({100, -50, 0});
    child->transform->SetLocalScale({2, 2, 1});
    // Three quarters across the view is one quarter of the width right of the centre, and half the
    // height is level with it.
    glm::vec3 world = camera->ViewportToWorldPoint({0.75f, 0.5f, 10});
    glm::vec2 onRoot = Utils::WorldToCanvasPosition(*canvas, *camera, world);
    glm::vec2 onChild = Utils::WorldToCanvasPosition(*nested, *camera, world);
    float quarter = rootRect->Size().x / 4;
    EXPECT_NEAR(onRoot.x, quarter, 1e-2);
    // The child's offset is taken off first and the rest divided by its scale: x is (quarter -
    // 100) / 2, and y is (0 - (-50)) / 2 = 25.
    EXPECT_NEAR(onChild.x, (quarter - 100) / 2.0f, 1e-2);
    EXPECT_NEAR(onChild.y, (0 + 50) / 2.0f, 1e-2);
}

TEST_F(UtilsTest, ScreenPointFromTheTopLeft) {
    // The viewport counts up from the bottom: 0.9 of 2000 is 1800 pixels up, which is 200 down
    // from the top. Across, 0.25 of 1000 is 250.
    glm::vec3 world = camera->ViewportToWorldPoint({0.25f, 0.9f, 10});
    glm::vec2 p = Utils::WorldToCanvasPosition2(*camera, world);
    EXPECT_NEAR(p.x, 250, 1e-2);
    EXPECT_NEAR(p.y, 2000 - 1800, 1e-2);
}

TEST(UtilsPlatform, TheDesktopBuildAnswersAsAndroid) {
    // The first argument is the one returned while BuildPlatform is Android.
    EXPECT_EQ(Utils::PlatformDefinedValue<std::string>("a", "b", "c"), "a");
    EXPECT_EQ(Utils::BuildPlatform, Utils::Platform::Android);
}

}  // namespace
