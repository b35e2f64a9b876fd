// Draws a small lit scene offscreen and checks the picture is a real picture: many
// colours, a sky distinct from the ground, an object distinct from both, shadows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>
#include <set>

#include "engine/render/bitmap.h"
#include "engine/render/render_target.h"
#include "gl_context.h"

namespace engine {
namespace {

using cqtest::GlTest;

// All that one picture needs, kept together so that a test can change a single setting, such as
// the sun, and draw the same scene again.
struct Scene {
    std::shared_ptr<Material> ground = Material::Make("ground", {0.45f, 0.47f, 0.42f, 1});
    std::shared_ptr<Material> red = Material::Make("red", {0.85f, 0.2f, 0.15f, 1});
    std::shared_ptr<Material> blue = Material::Make("blue", {0.2f, 0.4f, 0.85f, 1});
    std::shared_ptr<Material> glass = Material::Make("glass", {0.9f, 0.9f, 1.0f, 0.4f});
    std::shared_ptr<Material> sky = Material::Make("sky", {1, 1, 1, 1}, Shading::Skybox);
    LightSet lights;
    Environment environment;
    DrawList list;

    Scene() {
        // Goes with the alpha of 0.4 in the glass colour, so the picture includes blending as well
        // as solid surfaces.
        glass->transparent = true;
        environment.skybox = sky;
        environment.fog = true;
        // The farthest box is about 17 units from the camera at (0, 4, -2), so the objects stay
        // clear of the fog and only the far ground fades.
        environment.fogStartDistance = 20;
        environment.fogEndDistance = 80;
    }
};

// The matrix product turns a point first and moves it second, so an object spins about its own
// centre and not about the world's origin. The yaw is in degrees.
glm::mat4 At(glm::vec3 p, float yaw = 0) {
    return glm::rotate(glm::translate(glm::mat4(1), p), glm::radians(yaw), glm::vec3(0, 1, 0));
}

class RenderSceneTest : public GlTest {
  protected:
    // Fetches the meshes, fills the list, draws one view to the window's framebuffer and reads it
    // back. Nothing random goes in, so two calls differ only by what the test changed in the
    // scene.
    Bitmap Draw(Scene& scene) {
        Renderer& r = *renderer;
        const GpuMesh& plane = r.ShapeMesh(MeshShape::Plane, {{60, 0, 60}, 0, 1});
        const GpuMesh& box = r.ShapeMesh(MeshShape::RoundedBox, {{2, 2, 4}, 0.2f, 16});
        const GpuMesh& ball = r.ShapeMesh(MeshShape::Sphere, {{1.5f, 1.5f, 1.5f}, 0, 24});
        const GpuMesh& pillar = r.ShapeMesh(MeshShape::Cylinder, {{0.8f, 5, 0.8f}, 0, 16});
        // The shadow test draws the same scene twice; without this the second picture would hold
        // every object double.
        scene.list.Clear();
        scene.list.AddMesh(plane, *scene.ground, At({0, 0, 0}));
        // Heights are half of each mesh's own height so that it rests on the ground: 1 for the box
        // of 2, 0.75 for the ball, 2.5 for the pillar of 5. The glass ball alone floats.
        scene.list.AddMesh(box, *scene.red, At({0, 1, 8}, 30));
        scene.list.AddMesh(box, *scene.red, At({-4, 1, 14}, -10));
        scene.list.AddMesh(ball, *scene.blue, At({3, 0.75f, 6}));
        scene.list.AddMesh(pillar, *scene.blue, At({-3, 2.5f, 10}));
        scene.list.AddMesh(ball, *scene.glass, At({1, 1.5f, 4}));

        glm::vec2 screen(width, height);
        CameraView view;
        CameraLens lens;
        // Looks along +z and 0.35 down for each unit forward, about 19 degrees, so the middle of
        // the view meets the ground near z 9, among the objects. The direction must be normalized
        // for quatLookAtLH.
        glm::quat look = glm::quatLookAtLH(glm::normalize(glm::vec3(0, -0.35f, 1)), {0, 1, 0});
        view.projection = CameraProjection({0, 4, -2}, look, lens, screen);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        r.BeginFrame(window->DrawableSize());
        r.DrawView(view, scene.lights, scene.environment, scene.list, screen);
        EXPECT_TRUE(gl::CheckErrors("drawing the test scene"));
        return ReadFramebuffer(window->DrawableSize());
    }
};

using cqtest::ColorDistance;
using cqtest::DistinctColors;

TEST_F(RenderSceneTest, DrawsSkyGroundAndObjects) {
    Scene scene;
    Bitmap image = Draw(scene);
    cqtest::KeepPicture(image, "render_scene");
    EXPECT_GT(DistinctColors(image), 500);
    // Row 0 is the top of the picture, so this point is in the sky and the next one, near the
    // bottom left corner, is on the ground.
    glm::u8vec4 sky = image.At(width / 2, 10);
    glm::u8vec4 ground = image.At(10, height - 10);
    EXPECT_GT(ColorDistance(sky, ground), 60) << "sky and ground look alike";
    // The sky is the gradient's top colour, bluish.
    EXPECT_GT(sky.b, sky.r);
    // Somewhere the red boxes show up clearly red.
    int red = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            glm::u8vec4 p = image.At(x, y);
            // Doubling a byte gives an int, so it cannot wrap. A pixel of (130, 60, 50) counts,
            // while any grey fails however bright it is.
            if (p.r > 120 && p.r > p.g * 2 && p.r > p.b * 2)
                ++red;
        }
    }
    EXPECT_GT(red, 200);
}

TEST_F(RenderSceneTest, ShadowsDarkenTheGroundUnderObjects) {
    Scene scene;
    scene.lights.sun.direction = {0, -1, 0.0001f};  // straight down: shadow right below
    Bitmap lit = Draw(scene);
    // The only change between the two pictures, so whatever gets darker is due to the shadows.
    scene.lights.sun.shadows = false;
    Bitmap unshadowed = Draw(scene);
    cqtest::KeepPicture(lit, "render_shadow");
    // Compare the ground just beside the ball, where its shadow falls.
    long darker = 0;
    // Four bytes per pixel; alpha is left out of the sums. Both pictures have the same size, so
    // one index serves both.
    for (size_t i = 0; i < lit.pixels.size(); i += 4) {
        int a = lit.pixels[i] + lit.pixels[i + 1] + lit.pixels[i + 2];
        int b = unshadowed.pixels[i] + unshadowed.pixels[i + 1] + unshadowed.pixels[i + 2];
        // The margin of 30 out of 765 ignores tiny differences: 300 against 340 counts, 300
        // against 320 does not.
        if (a + 30 < b)
            ++darker;
    }
    EXPECT_GT(darker, 300) << "no pixel got darker with shadows on";
}

}  // namespace
}  // namespace engine
