// A scene made of components (camera, light, render settings, mesh, line and sprite
// renderers) drawn through the render module, the way the game draws.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/sprite_renderer.h"
#include "gl_context.h"

namespace {

using namespace engine;

// Assembles a small outdoor scene and checks the rendered pixels against what the components say,
// using the camera's own projection to find where the cube should appear. Tests call Build first
// and then change a component, a layer or a material before taking another picture. The camera and
// cube pointers are null until Build has run, and the test for a scene with no camera depends on
// skipping it.
class ComponentScene : public cqtest::RenderEngineTest {
  protected:
    Camera* camera = nullptr;
    MeshRenderer* cube = nullptr;

    void Build() {
        GameObject* cam = Make("Main Camera", {0, 3, -8});
        cam->tag = "MainCamera";
        cam->transform->LookAt({0, 0.5f, 0});
        camera = cam->AddComponent<Camera>();

        GameObject* sun = Make("Sun");
        sun->transform->SetEulerAngles({50, -30, 0});
        sun->AddComponent<Light>();

        auto* settings = Make("Settings")->AddComponent<RenderSettings>();
        auto sky = Material::Make("sky", {1, 1, 1, 1}, Shading::Skybox);
        settings->skybox = MaterialRef(sky);

        auto* ground = Make("Ground")->AddComponent<MeshRenderer>();
        ground->shape = MeshShape::Plane;
        ground->size = {40, 0, 40};
        ground->SetSharedMaterial(Material::Make("ground", {0.35f, 0.55f, 0.3f, 1}));

        // A height of 0.75 is half the cube's 1.5 side, so it rests on the ground plane at zero.
        cube = Make("Cube", {0, 0.75f, 0})->AddComponent<MeshRenderer>();
        cube->shape = MeshShape::RoundedBox;
        cube->size = {1.5f, 1.5f, 1.5f};
        cube->SetSharedMaterial(Material::Make("orange", {0.95f, 0.55f, 0.1f, 1}));

        auto* rope = Make("Rope")->AddComponent<LineRenderer>();
        rope->positions = {{-2, 0.1f, -1}, {-1, 2.5f, 0}, {1, 2.5f, 0}, {2, 0.1f, -1}};
        rope->SetWidth(0.15f, 0.15f);
        rope->startColor = rope->endColor = {0.1f, 0.1f, 0.9f, 1};
    }
};

TEST_F(ComponentScene, DrawsWhatTheComponentsDescribe) {
    Build();
    engine.Step();
    Bitmap image = Picture();
    cqtest::KeepPicture(image, "component_scene");
    EXPECT_GT(cqtest::DistinctColors(image), 300);
    // The cube sits in the middle of the view.
    glm::vec3 center = camera->WorldToScreenPoint(cube->transform->Position());
    // Screen y grows upwards while picture rows count from the top, hence the flip: in a picture
    // 585 high, screen y 300 is row 284.
    glm::u8vec4 middle =
        image.At(static_cast<int>(center.x), image.height - 1 - static_cast<int>(center.y));
    EXPECT_GT(middle.r, 150) << "the orange cube is not where the camera projects it";
    EXPECT_LT(middle.b, 100);
    // The top of the picture is sky, the bottom ground.
    EXPECT_GT(cqtest::ColorDistance(image.At(10, 5), image.At(10, image.height - 5)), 60);
    // The rope is drawn: strongly blue pixels exist.
    int blue = 0;
    // The rope's colour is about (25, 25, 229) before any shading. The limits leave room for edge
    // blending yet reject the orange, green and sky areas.
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            glm::u8vec4 p = image.At(x, y);
            if (p.b > 150 && p.r < 80 && p.g < 80)
                ++blue;
        }
    }
    EXPECT_GT(blue, 50);
}

TEST_F(ComponentScene, DisabledRenderersAndCulledLayersAreNotDrawn) {
    Build();
    engine.Step();
    Bitmap before = Picture();
    cube->SetEnabled(false);
    // No engine step is needed between the change and the picture: the renderer's enabled state
    // has to be honoured at the moment of drawing.
    Bitmap without = Picture();
    cube->SetEnabled(true);
    cube->gameObject->SetLayer(8);
    // Clears bit 8 alone, so the cube's new layer is hidden while the ground and rope on other
    // layers are still drawn.
    camera->cullingMask = ~(1 << 8);
    Bitmap culled = Picture();
    glm::vec3 c = camera->WorldToScreenPoint(cube->transform->Position());
    int x = static_cast<int>(c.x), y = before.height - 1 - static_cast<int>(c.y);
    EXPECT_GT(cqtest::ColorDistance(before.At(x, y), without.At(x, y)), 80);
    // Disabling the renderer and culling its layer must reveal the same background, so the two
    // pixels are compared exactly. The check before it proves that the cube had covered this spot.
    EXPECT_EQ(without.At(x, y), culled.At(x, y));
}

TEST_F(ComponentScene, OwnMaterialLeavesTheSharedOneAlone) {
    Build();
    auto shared = Material::Make("shared", {0.2f, 0.8f, 0.2f, 1});
    auto* other = Make("Other", {2, 0.5f, 0})->AddComponent<MeshRenderer>();
    cube->SetSharedMaterial(shared);
    other->SetSharedMaterial(shared);
    // GetMaterial gives the cube its own copy on first use, so the red goes there and the other
    // renderer keeps the shared green. Code that only reads should use SharedMaterial, which makes
    // no copy.
    cube->GetMaterial().color = {1, 0, 0, 1};
    EXPECT_EQ(other->SharedMaterial(), shared.get());
    EXPECT_EQ(shared->color, glm::vec4(0.2f, 0.8f, 0.2f, 1));
    EXPECT_NE(cube->SharedMaterial(), shared.get());
    // A second call keeps the same own copy.
    Material* own = &cube->GetMaterial();
    EXPECT_EQ(&cube->GetMaterial(), own);
}

TEST_F(ComponentScene, ScreenshotsScaleWithTheMultiplier) {
    Build();
    engine.Step();
    Bitmap twice;
    std::string error;
    // The multiplier scales both sides, so a 270 by 585 screen gives 540 by 1170. Zero is refused
    // with an error that names the multiplier.
    ASSERT_TRUE(module.RenderToImage(2, &twice, &error)) << error;
    EXPECT_EQ(twice.width, static_cast<int>(screen.x) * 2);
    EXPECT_EQ(twice.height, static_cast<int>(screen.y) * 2);
    EXPECT_FALSE(module.RenderToImage(0, &twice, &error));
    EXPECT_NE(error.find("multiplier"), std::string::npos) << error;
}

TEST_F(ComponentScene, NoCameraGivesAnEmptyScreenAndOneWarning) {
    LogCapture log;
    // Picture also expects rendering to succeed, so a missing camera is no failure. Two pictures
    // with one log line show that the warning is not repeated per frame.
    Picture();
    Picture();
    EXPECT_EQ(log.Count("no camera"), 1);
}

}  // namespace
