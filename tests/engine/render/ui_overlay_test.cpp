// The screen UI drawn over the 3D view through the render module: images, texts and
// fills land where their rect transforms put them, on top of the scene.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/ui_bridge.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "gl_context.h"

namespace {

using namespace engine;

// A graphic that counts how often the UI's draw list asks it to draw.
class CountedGraphic : public Graphic {
  public:
    void Draw(GraphicDraw& draw) override {
        ++draws;
        UiDrawCommand& quad = draw.list.Add(UiDrawKind::Quad);
        quad.transform = draw.toScreen;
        quad.rect = draw.rect;
        quad.color = DrawColor(draw.alpha);
    }
    int draws = 0;
};

class UiOverlayTest : public cqtest::RenderEngineTest {
  protected:
    void SetUp() override {
        screen = {540, 960};  // half the canvas reference: a canvas unit is half a pixel
        RenderEngineTest::SetUp();
        GameObject* cam = Make("Camera", {0, 0, -5});
        camera = cam->AddComponent<Camera>();
        camera->clearFlags = ClearMode::SolidColor;
        camera->backgroundColor = {0, 0, 0.3f, 1};
        canvas = Make("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
    }
    GameObject* Element(const char* name, glm::vec2 position, glm::vec2 size) {
        GameObject* object = engine.CreateGameObject(name, canvas->transform);
        auto* rect = object->AddComponent<RectTransform>();
        rect->sizeDelta = size;
        rect->SetAnchoredPosition(position);
        return object;
    }
    glm::u8vec4 At(const Bitmap& image, glm::vec2 screenPoint) {
        return image.At(static_cast<int>(screenPoint.x),
                        image.height - 1 - static_cast<int>(screenPoint.y));
    }

    Camera* camera = nullptr;
    GameObject* canvas = nullptr;
};

TEST_F(UiOverlayTest, ImagesAndTextsDrawOverTheScene) {
    auto* panel = Element("Panel", {0, 300}, {600, 200})->AddComponent<Image>();
    panel->color = {1, 0, 0, 1};
    auto* label = Element("Label", {0, -300}, {900, 200})->AddComponent<Text>();
    label->text = "CRANE QUAY";
    label->fontSize = 120;
    label->alignment = TextAlignment::MiddleCenter;
    label->color = {1, 1, 1, 1};
    engine.Step();
    Bitmap image = Picture();
    cqtest::KeepPicture(image, "ui_overlay");
    // The canvas is centred: (0, 300) canvas units is 150 px above the centre here.
    EXPECT_GT(At(image, {270, 480 + 150}).r, 240);
    EXPECT_LT(At(image, {270, 480 + 150}).b, 20);
    // Behind the UI the camera's background shows.
    EXPECT_GT(At(image, {10, 10}).b, 60);
    int white = 0;
    for (int y = 480 - 150 - 50; y < 480 - 150 + 50; ++y) {
        for (int x = 40; x < 500; ++x) {
            glm::u8vec4 p = At(image, {x, y});
            if (p.r > 200 && p.g > 200 && p.b > 200)
                ++white;
        }
    }
    EXPECT_GT(white, 400) << "the label's letters";
}

TEST_F(UiOverlayTest, RadialFillsAreDrawnAsTriangles) {
    auto* dial = Element("Dial", {0, 0}, {400, 400})->AddComponent<Image>();
    dial->color = {0, 1, 0, 1};
    dial->type = ImageType::Filled;
    dial->fillMethod = FillMethod::Radial360;
    dial->SetFillAmount(0.5f);
    engine.Step();
    Bitmap image = Picture();
    cqtest::KeepPicture(image, "ui_radial");
    int green = 0;
    for (int y = 380; y < 580; ++y) {
        for (int x = 170; x < 370; ++x) {
            if (At(image, {x, y}).g > 200)
                ++green;
        }
    }
    // Half of the 200 x 200 pixel square, give or take the edge.
    EXPECT_NEAR(green, 20000, 2500);
}

TEST_F(UiOverlayTest, TheUiMeasuresWithTheRealFont) {
    engine.Step();
    auto* measurer = &UiSystem::Of(engine).Measurer();
    EXPECT_NE(dynamic_cast<FontTextMeasurer*>(measurer), nullptr);
    EXPECT_NE(UiSystem::Of(engine).Projection(), nullptr);
}

TEST_F(UiOverlayTest, EachDrawnFrameListsTheUiOnceAndAPictureBetweenFramesIsCurrent) {
    module.SetDrawEveryFrame(true);
    auto* counted = Element("Counted", {0, 0}, {200, 200})->AddComponent<CountedGraphic>();
    engine.Step();
    counted->draws = 0;
    engine.Step(3);
    EXPECT_EQ(counted->draws, 3) << "the UI system's and the render module's render hooks "
                                    "share one draw list a frame";
    // Changed after the last frame: a picture taken now lists the UI afresh.
    auto* panel = Element("Panel", {0, 300}, {600, 200})->AddComponent<Image>();
    panel->color = {1, 0, 0, 1};
    Bitmap image = Picture();
    EXPECT_GT(At(image, {270, 480 + 150}).r, 240);
    EXPECT_EQ(counted->draws, 4);
}

}  // namespace
