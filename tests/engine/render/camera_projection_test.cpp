// Camera projections: world to screen and back, rays through screen points, viewports,
// orthographic cameras, points behind the camera; and the Camera component over them.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/camera_math.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

// Checks the projection maths by round trips: a point placed at a known depth is projected to the
// screen, then recovered both as a ray and as a world point. The same checks run over several
// lenses, viewports and poses, while separate tests pin down facts a round trip can't show, such
// as axis directions and which way the field of view is measured. The last group drives the Camera
// component inside an engine, covering screen size, choice of main camera and layer masks. The
// distance helper relies on the ray direction having length one, because it subtracts the offset's
// projection onto that direction.
float DistanceToRay(const Ray& ray, glm::vec3 point) {
    glm::vec3 offset = point - ray.origin;
    return glm::length(offset - ray.direction * glm::dot(offset, ray.direction));
}

struct LensCase {
    const char* name;
    CameraLens lens;
    ViewportRect rect;
    glm::vec3 position;
    glm::vec3 euler;  // degrees, Z X Y
};

class Projection : public ::testing::TestWithParam<LensCase> {
  protected:
    CameraProjection Make() const {
        const LensCase& c = GetParam();
        // The target is the same tall 1080 by 2340 screen for each case, so a mix-up of width and
        // height shows up as an error.
        return CameraProjection(c.position, EulerToQuat(c.euler), c.lens, {1080, 2340}, c.rect);
    }
};

TEST_P(Projection, WorldToScreenToRayHitsThePoint) {
    CameraProjection camera = Make();
    const glm::vec3 points[] = {{0, 0, 10}, {3, -2, 25}, {-4, 6, 40}, {0.5f, 0.5f, 2}};
    for (glm::vec3 local : points) {
        // The offset is rotated by the camera's own pose, so local.z is the expected depth
        // whatever way the camera faces.
        glm::vec3 world = camera.Position() + glm::mat3_cast(EulerToQuat(GetParam().euler)) * local;
        glm::vec3 screen = camera.WorldToScreenPoint(world);
        EXPECT_NEAR(screen.z, local.z, 1e-3f) << "z is the depth along the camera's forward";
        Ray ray = camera.ScreenPointToRay(glm::vec2(screen));
        // The tolerance grows with depth, as float error does: 0.002 units at depth 2, 0.04 at
        // depth 40.
        EXPECT_LT(DistanceToRay(ray, world), 1e-3f * local.z);
        EXPECT_GT(glm::dot(ray.direction, world - ray.origin), 0) << "the ray points at it";
        glm::vec3 back = camera.ScreenToWorldPoint(screen);
        EXPECT_LT(glm::distance(back, world), 1e-3f * local.z);
    }
}

TEST_P(Projection, ViewportCentreLooksStraightAhead) {
    CameraProjection camera = Make();
    // Viewport coordinates are relative to the camera's own rectangle, so the centre is {0.5, 0.5}
    // even for the cases that cover part of the screen.
    Ray ray = camera.ViewportPointToRay({0.5f, 0.5f});
    EXPECT_NEAR(glm::dot(ray.direction, camera.Forward()), 1, 1e-5f);
    glm::vec3 ahead = camera.Position() + camera.Forward() * 7.0f;
    glm::vec3 v = camera.WorldToViewportPoint(ahead);
    EXPECT_NEAR(v.x, 0.5f, 1e-4f);
    EXPECT_NEAR(v.y, 0.5f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Lenses, Projection,
    ::testing::Values(
        // Each row: a lens, a viewport, a pose.
        LensCase{"perspective", {false, 60, 5, 0.3f, 1000}, {}, {0, 2, -5}, {0, 0, 0}},
        LensCase{"turned and pitched", {false, 45, 5, 0.1f, 500}, {}, {3, 8, -2}, {5, 30, 40}},
        LensCase{"wide, half viewport",
                 {false, 90, 5, 0.3f, 300},
                 {0.5f, 0, 0.5f, 1},
                 {0, 0, 0},
                 {0, -10, 0}},
        LensCase{"orthographic", {true, 60, 8, 0.3f, 200}, {}, {1, 10, -10}, {0, 45, 0}},
        LensCase{"orthographic in a corner",
                 {true, 60, 3, 0.5f, 100},
                 {0, 0.5f, 0.5f, 0.5f},
                 {0, 5, 0},
                 {0, 90, 0}}),
    [](const ::testing::TestParamInfo<LensCase>& info) {
        // Test names may hold only letters, digits and underscores, so "wide, half viewport"
        // becomes "wide__half_viewport". Two labels that differ only in punctuation would collide.
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(ProjectionFacts, LeftHandedAxesMapRightAndUp) {
    // glm's quaternion constructor takes w first, so this is the identity: the camera looks along
    // +Z.
    CameraProjection camera({0, 0, 0}, glm::quat(1, 0, 0, 0), {}, {1000, 2000});
    glm::vec3 right = camera.WorldToScreenPoint({1, 0, 10});
    glm::vec3 up = camera.WorldToScreenPoint({0, 1, 10});
    EXPECT_GT(right.x, 500);  // +X is to the right of the centre
    EXPECT_NEAR(right.y, 1000, 1e-2f);
    EXPECT_GT(up.y, 1000);  // +Y is above (screen y grows upwards)
}

TEST(ProjectionFacts, PointsBehindTheCameraHaveNegativeDepth) {
    CameraProjection camera({0, 0, 0}, glm::quat(1, 0, 0, 0), {}, {1080, 2340});
    EXPECT_LT(camera.WorldToScreenPoint({0, 0, -5}).z, 0);
    EXPECT_GT(camera.WorldToScreenPoint({0, 0, 5}).z, 0);
}

TEST(ProjectionFacts, FieldOfViewIsVertical) {
    CameraLens lens;
    lens.fieldOfView = 90;  // the top edge is 45 degrees up
    CameraProjection camera({0, 0, 0}, glm::quat(1, 0, 0, 0), lens, {1080, 2340});
    // Height 10 at depth 10 is 45 degrees up, half of 90, so it lands on the top edge. Were the
    // angle horizontal, this tall screen would put the point near 0.73.
    glm::vec3 top = camera.WorldToViewportPoint({0, 10, 10});
    EXPECT_NEAR(top.y, 1, 1e-4f);
}

class CameraComponent : public cqtest::EngineTest {};

TEST_F(CameraComponent, ProjectsAgainstTheEngineScreenSize) {
    engine.input.screenSize = {540, 1170};
    GameObject* object = Make("Cam");
    object->transform->SetPosition({0, 1, -10});
    auto* camera = object->AddComponent<Camera>();
    EXPECT_EQ(camera->PixelWidth(), 540);
    EXPECT_EQ(camera->PixelHeight(), 1170);
    // The point is straight ahead, so it lands at half of 540 and half of 1170, with depth 0 -
    // (-10) = 10.
    glm::vec3 p = camera->WorldToScreenPoint({0, 1, 0});
    EXPECT_NEAR(p.x, 270, 1e-2f);
    EXPECT_NEAR(p.y, 585, 1e-2f);
    EXPECT_NEAR(p.z, 10, 1e-4f);
    camera->rect = {0, 0, 0.5f, 1};
    EXPECT_EQ(camera->PixelWidth(), 270);
    // The size changes after the camera was created, and the camera must report the new one
    // without being told.
    engine.input.screenSize = {1080, 2340};
    EXPECT_EQ(camera->PixelHeight(), 2340);
}

TEST_F(CameraComponent, MainCameraIsTheTaggedEnabledOne) {
    EXPECT_EQ(Camera::Main(engine), nullptr);
    auto* first = Make("First")->AddComponent<Camera>();
    GameObject* tagged = Make("Tagged");
    tagged->tag = "MainCamera";
    auto* main = tagged->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(engine), main);
    main->SetEnabled(false);
    // With the tagged camera disabled, the lookup falls back to an enabled camera that has no tag.
    EXPECT_EQ(Camera::Main(engine), first);
    tagged->SetActive(true);
    main->SetEnabled(true);
    EXPECT_EQ(Camera::Main(engine), main);
    engine.Destroy(tagged);
    // A step runs before the lookup, so the check does not depend on the object vanishing inside
    // Destroy.
    engine.Step();
    EXPECT_EQ(Camera::Main(engine), first);
}

TEST_F(CameraComponent, CullingMaskSelectsLayers) {
    auto* camera = Make("Cam")->AddComponent<Camera>();
    EXPECT_TRUE(camera->DrawsLayer(0));
    EXPECT_TRUE(camera->DrawsLayer(31));
    camera->cullingMask = (1 << 5) | (1 << 8);
    EXPECT_TRUE(camera->DrawsLayer(5));
    EXPECT_FALSE(camera->DrawsLayer(0));
    // A 32-bit mask has bits 0 to 31. Layer 32 has to be rejected before any shift, since shifting
    // a 32-bit value by 32 is undefined.
    EXPECT_FALSE(camera->DrawsLayer(32));
}

}  // namespace
