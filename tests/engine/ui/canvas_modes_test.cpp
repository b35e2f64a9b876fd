// Canvas render modes: a camera-space canvas lies over its camera's viewport (laid out,
// hit and clipped there), falls back to a screen overlay without a live camera, is
// authored by name in scene data with its plane distance checked (world-space canvases:
// world_canvas_test.cpp).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/data/scene_builder.h"
#include "engine/render/camera.h"
#include "support/temp_assets.h"
#include "ui_fixture.h"

namespace {

using engine::Canvas;
using engine::RectTransform;
using engine::RenderMode;
using engine::UiRect;

// What the game's camera binder does on its first frame: point its canvas at the main
// camera, one metre in front of it.
class CanvasCameraBinder : public engine::Behaviour {
  public:
    engine::Ref<engine::Camera> camera;
    void Start() override {
        Canvas* canvas = gameObject->GetComponent<Canvas>();
        canvas->worldCamera = camera;
        canvas->planeDistance = 1;
    }
};

// The fixture's canvas (1080 x 1920 screen) with a full-stretch button filling it, and a
// camera whose view is the lower half of the screen.
class CanvasModes : public uitest::UiTest {
  public:
    static constexpr UiRect kLowerHalf{0, 0, 1080, 960};
    static constexpr UiRect kWholeScreen{0, 0, 1080, 1920};

    Canvas* canvasComponent = canvas->GetComponent<Canvas>();
    engine::Camera* camera = nullptr;
    engine::Button* button = nullptr;
    RectTransform* buttonRect = nullptr;
    int clicks = 0;

    CanvasModes() {
        engine::GameObject* cameraObject = Make("Main Camera");
        cameraObject->tag = "MainCamera";
        camera = cameraObject->AddComponent<engine::Camera>();
        camera->rect = {0, 0, 1, 0.5f};
        button = MakeButton("Fill", {0, 0}, {0, 0}, &clicks);
        buttonRect = button->gameObject->GetComponent<RectTransform>();
        buttonRect->anchorMin = {0, 0};
        buttonRect->anchorMax = {1, 1};
    }

    // Taps in the upper and then the lower half; how many clicks each gave.
    std::pair<int, int> TapUpperThenLower() {
        clicks = 0;
        Tap({540, 1500});
        int upper = clicks;
        Tap({540, 400});
        return {upper, clicks - upper};
    }
};

void ExpectRect(const UiRect& actual, const UiRect& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
    EXPECT_NEAR(actual.width, expected.width, 0.01f) << what;
    EXPECT_NEAR(actual.height, expected.height, 0.01f) << what;
}

TEST_F(CanvasModes, CameraSpaceCanvasLiesOverTheCameraViewSetFromCode) {
    canvasComponent->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->AddComponent<CanvasCameraBinder>()->camera = camera;
    engine.Step(2);
    EXPECT_EQ(canvasComponent->worldCamera.Get(), camera);
    EXPECT_EQ(canvasComponent->planeDistance, 1.0f);
    ExpectRect(buttonRect->ScreenRect(), kLowerHalf, "the full-stretch child fills the view");
    // Scaled for the view's size (1080 x 960 against 1080 x 1920, half and half).
    EXPECT_NEAR(canvasComponent->ScaleFactor(), std::sqrt(0.5f), 1e-4f);

    auto [upper, lower] = TapUpperThenLower();
    EXPECT_EQ(upper, 0) << "no canvas above the camera's view";
    EXPECT_EQ(lower, 1);
}

TEST_F(CanvasModes, ChildrenOutsideTheViewAreNeitherHitNorDrawnThere) {
    canvasComponent->renderMode = RenderMode::ScreenSpaceCamera;
    canvasComponent->worldCamera = camera;
    // Stretched to twice the canvas's height: it reaches into the upper half.
    buttonRect->anchorMax = {1, 2};
    engine.Step(1);
    ASSERT_GT(buttonRect->ScreenRect().Max().y, 1500.0f);
    auto [upper, lower] = TapUpperThenLower();
    EXPECT_EQ(upper, 0);
    EXPECT_EQ(lower, 1);

    ui.PrepareDrawList();
    const auto& commands = ui.DrawList().Commands();
    ASSERT_GE(commands.size(), 3u);
    EXPECT_EQ(commands.front().kind, engine::UiDrawKind::PushClip);
    EXPECT_EQ(commands.front().rect, kLowerHalf);
    EXPECT_EQ(commands.back().kind, engine::UiDrawKind::PopClip);
}

TEST_F(CanvasModes, WithoutALiveCameraItIsAnOverlay) {
    struct Case {
        const char* name;
        RenderMode mode;
        bool withCamera;
        bool cameraOn;
    };
    const Case cases[] = {
        {"camera space, no camera", RenderMode::ScreenSpaceCamera, false, true},
        {"camera space, camera switched off", RenderMode::ScreenSpaceCamera, true, false},
        {"overlay with a camera named", RenderMode::ScreenSpaceOverlay, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        canvasComponent->renderMode = c.mode;
        canvasComponent->worldCamera = c.withCamera ? camera : nullptr;
        camera->SetEnabled(c.cameraOn);
        engine.Step(1);
        ExpectRect(buttonRect->ScreenRect(), kWholeScreen, "over the whole screen");
        EXPECT_NEAR(canvasComponent->ScaleFactor(), 1.0f, 1e-5f);
        auto [upper, lower] = TapUpperThenLower();
        EXPECT_EQ(upper, 1);
        EXPECT_EQ(lower, 1);
        ui.PrepareDrawList();
        EXPECT_NE(ui.DrawList().Commands().front().kind, engine::UiDrawKind::PushClip);
    }
    // Switched back on, the camera takes the canvas again.
    canvasComponent->renderMode = RenderMode::ScreenSpaceCamera;
    canvasComponent->worldCamera = camera;
    camera->SetEnabled(true);
    engine.Step(1);
    ExpectRect(buttonRect->ScreenRect(), kLowerHalf, "back over the camera's view");
    // A destroyed camera reads as none.
    engine.Destroy(camera->gameObject);
    engine.Step(2);
    ExpectRect(buttonRect->ScreenRect(), kWholeScreen, "camera gone");
}

TEST_F(CanvasModes, ModeCameraAndPlaneDistanceLoadFromSceneData) {
    cqtest::TempAssets assets;
    assets.Write("scenes/hud.json", R"({"objects": [
      {"id": "cam", "name": "Cam", "components": [{"type": "Camera", "rect": [0, 0, 1, 0.5]}]},
      {"id": "canvas", "components": [{"type": "RectTransform"},
         {"type": "Canvas", "renderMode": "ScreenSpaceCamera", "worldCamera": "cam",
          "planeDistance": 1}],
       "children": [{"id": "fill", "components": [
         {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}]}]}
    ]})");
    engine::Engine game(engine::EngineSettings{assets.Dir(), 1});
    game.input.screenSize = {1080, 1920};
    game.scenes.LoadScene("hud");
    game.Step(1);
    auto* loaded = game.Find("canvas")->GetComponent<Canvas>();
    EXPECT_EQ(loaded->renderMode, RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(loaded->worldCamera.Get(), game.Find("Cam")->GetComponent<engine::Camera>());
    EXPECT_EQ(loaded->planeDistance, 1.0f);
    ExpectRect(game.Find("canvas/fill")->GetComponent<RectTransform>()->ScreenRect(), kLowerHalf,
               "laid out over the loaded camera");
}

TEST_F(CanvasModes, BadModeDataIsRefusedWithTheFieldNamed) {
    struct Case {
        const char* fields;
        const char* field;
        const char* detail;
    };
    const Case cases[] = {
        {R"("planeDistance": 0)", "planeDistance", "above zero"},
        {R"("planeDistance": -3)", "planeDistance", "above zero"},
        {R"("renderMode": "Overlay")", "renderMode", "ScreenSpaceCamera"},
        {R"("worldCamera": "nocam")", "worldCamera", "Camera"},
    };
    cqtest::TempAssets assets;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        assets.Write("prefabs/bad.json",
                     std::string(R"({"root": {"components": [{"type": "RectTransform"},
                       {"type": "Canvas", )") +
                         c.fields + R"(}], "children": [{"id": "nocam"}]}})");
        engine::Engine game(engine::EngineSettings{assets.Dir(), 1});
        std::vector<std::string> errors = engine::SceneBuilder::CheckPrefab(game, "bad");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.field), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.detail), std::string::npos) << errors[0];
    }
}

}  // namespace
