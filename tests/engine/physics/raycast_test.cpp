/*
 * Checks which shape a ray through the physics world hits first, what point, normal and distance
 * it reports, and how layers, triggers and disabled shapes are passed over. Most tests share a row
 * of three boxes; derived fixtures change the nearest one by setting a field in their constructor,
 * which runs before SetUp builds the row. The last test starts from an empty world and holds a
 * long slab and a sphere to tighter tolerances.
 */
#include <gtest/gtest.h>

#include "tests/engine/physics/world_fixture.h"

namespace engine::testing {
namespace {

// Three boxes stand on the x axis at 2, 4 and 6; a ray from the origin looks along +x.
class Raycast : public WorldFixture {
  protected:
    void SetUp() override {
        near = AddBox({2, 0, 0}, {1, 1, 1}, BodyType::Static, 1, nearIsTrigger, nearLayer);
        // Taken before the next AddBox overwrites lastShape.
        nearShape = lastShape;
        middle = AddBox({4, 0, 0}, {1, 1, 1}, BodyType::Dynamic, 1, false, middleLayer);
        far = AddBox({6, 0, 0}, {1, 1, 1}, BodyType::Static);
    }

    // Returns the body hit, or an empty id, which tests as false, when there is no hit. The hit is
    // copied to out only on success.
    BodyId Cast(uint32_t mask = kDefaultRaycastLayers, TriggerQuery q = TriggerQuery::Ignore,
                float maxDistance = 100, WorldRaycastHit* out = nullptr) {
        WorldRaycastHit hit;
        // The direction has length 2 on purpose: distances must come out in metres and not in
        // multiples of the direction.
        if (!world.Raycast({0, 0, 0}, {2, 0, 0}, maxDistance, mask, q, &hit))
            return {};
        if (out != nullptr)
            *out = hit;
        return hit.body;
    }

    bool nearIsTrigger = false;
    int nearLayer = 0;
    int middleLayer = 0;
    BodyId near, middle, far;
    ShapeId nearShape;
};

TEST_F(Raycast, HitsTheNearestColliderWithPointNormalAndDistance) {
    WorldRaycastHit hit;
    ASSERT_EQ(Cast(kDefaultRaycastLayers, TriggerQuery::Ignore, 100, &hit), near);
    // The near box is centred at 2 with a half width of 0.5, so its face is at 1.5.
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
    EXPECT_NEAR(hit.point.x, 1.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    EXPECT_EQ(hit.shape, nearShape);
    EXPECT_FALSE(Cast(kDefaultRaycastLayers, TriggerQuery::Ignore, 1.4f));  // too short
}

TEST_F(Raycast, DisabledShapeIsNotHit) {
    world.SetShapeEnabled(nearShape, false);
    EXPECT_EQ(Cast(), middle);
}

TEST_F(Raycast, MaskSelectsLayers) {
    world.SetShapeLayer(nearShape, 5);
    EXPECT_EQ(Cast(), near);
    // Taking layer 5 out of the mask hides the near box alone; layer 9 holds none of the three.
    EXPECT_EQ(Cast(kAllLayers & ~(1u << 5)), middle);
    EXPECT_FALSE(Cast(1u << 9));
}

TEST_F(Raycast, ZeroDirectionOrDistanceHitsNothing) {
    WorldRaycastHit hit;
    // All layers and triggers are allowed here, so a miss can come only from the zero direction or
    // the zero distance.
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 0}, 10, kAllLayers, TriggerQuery::Collide, &hit));
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {1, 0, 0}, 0, kAllLayers, TriggerQuery::Collide, &hit));
}

class RaycastLayerTwo : public Raycast {
  protected:
    RaycastLayerTwo() { nearLayer = kIgnoreRaycastLayer; }
};

TEST_F(RaycastLayerTwo, SkipsLayerTwoUnlessAsked) {
    EXPECT_EQ(Cast(), middle);
    EXPECT_EQ(Cast(kAllLayers), near);
    // A mask naming only this layer finds the near box, though the boxes behind it are on layer 0.
    EXPECT_EQ(Cast(1u << kIgnoreRaycastLayer), near);
}

class RaycastTrigger : public Raycast {
  protected:
    RaycastTrigger() { nearIsTrigger = true; }
};

TEST_F(RaycastTrigger, SkipsTriggersUnlessAsked) {
    EXPECT_EQ(Cast(), middle);
    EXPECT_EQ(Cast(kDefaultRaycastLayers, TriggerQuery::Collide), near);
}

TEST_F(Raycast, ChildShapeLayersCountWithinOneBody) {
    // One body with a layer-2 shape in front of a normal one: the ray passes the first.
    BodyDesc desc;
    desc.type = BodyType::Static;
    // Raised to y = 3, clear of the fixture's row at y = 0.
    desc.position = {0, 3, 0};
    const BodyId body = world.CreateBody(desc);
    ShapeDesc front;
    front.size = {1, 1, 1};
    front.localPosition = {2, 0, 0};
    front.layer = kIgnoreRaycastLayer;
    ShapeDesc back = front;
    back.localPosition = {5, 0, 0};
    back.layer = 0;
    world.AddShape(body, front);
    const ShapeId backShape = world.AddShape(body, back);
    WorldRaycastHit hit;
    ASSERT_TRUE(world.Raycast({0, 3, 0}, {1, 0, 0}, 100, kDefaultRaycastLayers,
                              TriggerQuery::Ignore, &hit));
    EXPECT_EQ(hit.shape, backShape);
    // The back shape is centred at 5, so its face is at 4.5. Filtering by body instead of by shape
    // would give 1.5 or no hit.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
}

TEST_F(Raycast, FollowsAMovedBody) {
    // No step follows the move, so the ray must see the new pose at once.
    world.SetPose(near, {2, 10, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(Cast(), middle);
}

TEST_F(Raycast, HitsAStaticTriangleMeshFromAbove) {
    BodyDesc desc;
    desc.type = BodyType::Static;
    const BodyId ground = world.CreateBody(desc);
    ShapeDesc mesh;
    mesh.kind = ShapeKind::TriangleMesh;
    mesh.points = {{-10, -2, -10}, {10, -2, -10}, {10, -2, 10}, {-10, -2, 10}};
    mesh.indices = {0, 1, 2, 0, 2, 3};
    world.AddShape(ground, mesh);
    WorldRaycastHit hit;
    // At x = -5 the ray drops past the row of boxes and meets only the mesh.
    ASSERT_TRUE(world.Raycast({-5, 5, 0}, {0, -1, 0}, 100, kDefaultRaycastLayers,
                              TriggerQuery::Ignore, &hit));
    EXPECT_EQ(hit.body, ground);
    EXPECT_NEAR(hit.point.y, -2.0f, 1e-3f);
    // Only the size of the normal is checked, as its sign could depend on the order of the
    // triangle's corners.
    EXPECT_NEAR(std::abs(hit.normal.y), 1.0f, 1e-3f);
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

using RaycastExact = WorldFixture;

TEST_F(RaycastExact, LongSlabsAndSpheresAreHitExactly) {
    BodyDesc desc;
    desc.type = BodyType::Static;
    // Half the slab's thickness below zero, which puts its top face exactly at y = 0.
    desc.position = {0, -0.5f, 0};
    const BodyId road = world.CreateBody(desc);
    ShapeDesc slab;
    slab.size = {60, 1, 2000};
    world.AddShape(road, slab);
    const BodyId ball = AddBox({0, 0, 0}, {1, 1, 1}, BodyType::Static);
    ShapeDesc sphere;
    sphere.kind = ShapeKind::Sphere;
    sphere.radius = 2;
    // Swaps the box just added for a sphere. This has to come before another AddBox, since
    // lastShape names the newest shape.
    world.UpdateShape(lastShape, sphere);
    world.SetPose(ball, {0, 10, 700}, glm::quat(1, 0, 0, 0));
    // The starts reach close to the slab's edges at x = 30 and z = 1000, where lost precision on
    // so long a shape would show first.
    const glm::vec3 starts[] = {{0, 1, 0}, {25, 1, 900}, {-29, 1, -990}, {3, 1, 400}};
    for (const glm::vec3& start : starts) {
        WorldRaycastHit hit;
        ASSERT_TRUE(world.Raycast(start, {0, -1, 0}, 5, kAllLayers, TriggerQuery::Ignore, &hit));
        EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f) << start.z;
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);
    }
    WorldRaycastHit hit;
    ASSERT_TRUE(
        world.Raycast({0, 20, 700}, {0, -1, 0}, 50, kAllLayers, TriggerQuery::Ignore, &hit));
    EXPECT_EQ(hit.body, ball);
    // The ball's centre is at 10 and its radius is 2.
    EXPECT_NEAR(hit.point.y, 12.0f, 1e-4f);
    // A ray that starts inside a shape does not hit it.
    ASSERT_TRUE(
        world.Raycast({0, 10, 700}, {0, -1, 0}, 50, kAllLayers, TriggerQuery::Ignore, &hit));
    EXPECT_EQ(hit.body, road);
}

}  // namespace
}  // namespace engine::testing
