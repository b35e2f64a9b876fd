/*
 * Runs small rigid body scenes through PhysicsWorld and checks where bodies end up, how fast they
 * move and which inputs are refused. Small helpers fill a ShapeDesc; a test creates a body, adds
 * shapes to it, steps the world and reads the pose or velocity back. GoogleTest builds a new
 * fixture for each test, so the shared world starts empty every time. The drop, force mode and
 * repeat run tests build a world of their own for each case or run, so nothing carries over
 * between them. Settled poses are compared with a tolerance, the repeated runs exactly.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/log.h"
#include "tests/engine/physics/world_fixture.h"

namespace engine::testing {
namespace {

using World = WorldFixture;

struct DropCase {
    const char* name;
    ShapeDesc shape;
    float restHeight;  // height of the body's origin when resting on the ground
};

ShapeDesc Box(glm::vec3 size) {
    ShapeDesc s;
    s.kind = ShapeKind::Box;
    s.size = size;
    return s;
}
ShapeDesc Sphere(float r) {
    ShapeDesc s;
    s.kind = ShapeKind::Sphere;
    s.radius = r;
    return s;
}
// The direction is an axis index: the drop table passes 0 for a capsule lying along x.
ShapeDesc Capsule(float r, float h, int direction) {
    ShapeDesc s;
    s.kind = ShapeKind::Capsule;
    s.radius = r;
    s.height = h;
    s.direction = direction;
    return s;
}
// The eight corners of a 1 x 0.5 x 1 box around the origin, so at rest the origin is half of 0.5,
// or 0.25, above the ground.
ShapeDesc Hull() {
    ShapeDesc s;
    s.kind = ShapeKind::ConvexHull;
    for (float x : {-0.5f, 0.5f})
        for (float y : {-0.25f, 0.25f})
            for (float z : {-0.5f, 0.5f})
                s.points.push_back({x, y, z});
    return s;
}

TEST_F(World, DroppedBodiesComeToRestOnTheGround) {
    const DropCase cases[] = {
        {"box", Box({1, 1, 1}), 0.5f},
        {"flat box", Box({2, 0.2f, 1}), 0.1f},
        {"small box", Box({0.1f, 0.1f, 0.1f}), 0.05f},
        {"sphere", Sphere(0.4f), 0.4f},
        {"capsule lying along x", Capsule(0.3f, 1.5f, 0), 0.3f},
        {"convex hull", Hull(), 0.25f},
    };
    for (const DropCase& c : cases) {
        // A new world for each case, so a body dropped earlier is not lying where the next one
        // lands.
        PhysicsWorld local;
        BodyDesc groundDesc;
        groundDesc.type = BodyType::Static;
        groundDesc.position = {0, -0.5f, 0};
        local.AddShape(local.CreateBody(groundDesc), Box({50, 1, 50}));
        // The type stays at its default, which has to be dynamic for the body to fall at all.
        BodyDesc desc;
        desc.position = {0, 3, 0};
        const BodyId body = local.CreateBody(desc);
        ASSERT_TRUE(local.AddShape(body, c.shape)) << c.name;
        for (int i = 0; i < 300; ++i)
            local.Step();  // 6 s: fall, settle, fall asleep
        glm::vec3 p;
        local.GetPose(body, &p, nullptr);
        EXPECT_NEAR(p.y, c.restHeight, 0.03f) << c.name;
        EXPECT_LT(glm::length(local.LinearVelocity(body)), 0.05f) << c.name;
        // Low speed alone would also pass for a body that trembles in place; sleeping shows that
        // the world itself has taken it to be at rest.
        EXPECT_TRUE(local.IsSleeping(body)) << c.name;
    }
}

TEST_F(World, BoxRestsOnAStaticTriangleMesh) {
    BodyDesc groundDesc;
    groundDesc.type = BodyType::Static;
    const BodyId ground = world.CreateBody(groundDesc);
    ShapeDesc mesh;
    mesh.kind = ShapeKind::TriangleMesh;
    // A flat 20 x 20 square at y = 0 made of two triangles. Their shared edge runs from corner 0
    // to corner 2 through the origin, right under the box, so the box has to rest across the seam.
    mesh.points = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
    mesh.indices = {0, 1, 2, 0, 2, 3};
    ASSERT_TRUE(world.AddShape(ground, mesh));
    const BodyId box = AddBox({0, 2, 0}, {1, 1, 1});
    Simulate(3);
    EXPECT_NEAR(Position(box).y, 0.5f, 0.03f);
}

TEST_F(World, CompoundBodyFindsItsCentreOfMassFromVolumes) {
    BodyDesc desc;
    desc.useGravity = false;
    const BodyId body = world.CreateBody(desc);
    ShapeDesc big = Box({2, 2, 2});    // volume 8 at x = 0
    ShapeDesc small = Box({1, 1, 1});  // volume 1 at x = 9
    small.localPosition = {9, 0, 0};
    world.AddShape(body, big);
    const ShapeId second = world.AddShape(body, small);
    // The centre is weighted by volume: (8 * 0 + 1 * 9) / 9 = 1.
    EXPECT_NEAR(world.LocalCenterOfMass(body).x, 1.0f, 1e-4f);
    // A centre set by hand takes the place of the one worked out from the shapes.
    world.SetCenterOfMass(body, glm::vec3(0, -1, 0));
    EXPECT_NEAR(world.LocalCenterOfMass(body).y, -1.0f, 1e-4f);
    // An empty optional goes back to the centre worked out from the shapes. With the small box
    // removed only the big one counts, so x returns to 0.
    world.SetCenterOfMass(body, std::nullopt);
    world.RemoveShape(second);
    EXPECT_NEAR(world.LocalCenterOfMass(body).x, 0.0f, 1e-4f);
    // The body's own origin stayed where it was through every rebuild.
    EXPECT_NEAR(glm::length(Position(body)), 0.0f, 1e-5f);
}

TEST_F(World, CompoundWithOffsetCentreSettlesFlat) {
    AddGround();
    BodyDesc desc;
    desc.position = {0, 2, 0};
    const BodyId body = world.CreateBody(desc);
    // Two blocks centred at x = -1 and x = 1 with a gap of 1 between them. Each is 0.5 tall, so
    // the body rests with its origin at 0.25.
    ShapeDesc left = Box({1, 0.5f, 1});
    left.localPosition = {-1, 0, 0};
    ShapeDesc right = left;
    right.localPosition = {1, 0, 0};
    world.AddShape(body, left);
    world.AddShape(body, right);
    Simulate(3);
    glm::quat r;
    glm::vec3 p;
    world.GetPose(body, &p, &r);
    EXPECT_NEAR(p.y, 0.25f, 0.03f);
    // The real part of the rotation is the cosine of half the angle, so 0.999 allows about 5
    // degrees in all. The absolute value is needed because a quaternion and its negative are the
    // same rotation.
    EXPECT_GT(std::abs(r.w), 0.999f);  // did not tip
}

struct ForceCase {
    const char* name;
    ForceMode mode;
    float expectedSpeed;  // after one step, from 4 units on a 2 kg body
};

// The expected speeds are 0.04, 0.08, 2 and 4. Linear drag stays at its default, which must be
// zero for the speed to hold through the second step.
TEST_F(World, ForceModesChangeVelocityAsDocumented) {
    const ForceCase cases[] = {
        {"force acts over one step", ForceMode::Force, 4.0f / 2.0f * 0.02f},
        {"acceleration ignores mass", ForceMode::Acceleration, 4.0f * 0.02f},
        {"impulse acts at once", ForceMode::Impulse, 4.0f / 2.0f},
        {"velocity change ignores mass", ForceMode::VelocityChange, 4.0f},
    };
    for (const ForceCase& c : cases) {
        PhysicsWorld local;
        BodyDesc desc;
        desc.mass = 2;
        desc.useGravity = false;
        desc.angularDrag = 0;
        const BodyId body = local.CreateBody(desc);
        local.AddShape(body, Box({1, 1, 1}));
        local.AddForce(body, {4, 0, 0}, c.mode);
        local.Step();
        EXPECT_NEAR(local.LinearVelocity(body).x, c.expectedSpeed, 1e-4f) << c.name;
        // A force lasts one step only.
        local.Step();
        EXPECT_NEAR(local.LinearVelocity(body).x, c.expectedSpeed, 1e-4f) << c.name;
    }
}

TEST_F(World, TorqueSpinsTheBody) {
    BodyDesc desc;
    desc.useGravity = false;
    desc.angularDrag = 0;
    const BodyId body = world.CreateBody(desc);
    world.AddShape(body, Box({1, 1, 1}));
    // VelocityChange leaves the box's inertia out, so 3 goes in and 3 is expected. Angular drag is
    // zero because damping during the step would lower it.
    world.AddTorque(body, {0, 3, 0}, ForceMode::VelocityChange);
    world.Step();
    EXPECT_NEAR(world.AngularVelocity(body).y, 3.0f, 1e-4f);
}

TEST_F(World, LockedAxesHoldStill) {
    AddGround();
    BodyDesc desc;
    desc.position = {0, 0.5f, 0};
    const BodyId body = world.CreateBody(desc);
    world.AddShape(body, Box({1, 1, 1}));
    // One bit per axis, x lowest: position 0b001 holds x only and leaves z free, while rotation
    // 0b111 holds all three axes.
    world.SetAxisLocks(body, {.position = 0b001, .rotation = 0b111});
    world.SetLinearVelocity(body, {5, 0, 5});
    world.AddTorque(body, {10, 10, 10}, ForceMode::Impulse);
    Simulate(1);
    EXPECT_NEAR(Position(body).x, 0.0f, 1e-5f);
    // Friction with the ground eats into the starting speed of 5, so z is only asked to pass 1,
    // not to reach 5.
    EXPECT_GT(Position(body).z, 1.0f);
    glm::quat r;
    world.GetPose(body, nullptr, &r);
    EXPECT_GT(std::abs(r.w), 0.9999f);
}

TEST_F(World, DragSlowsABody) {
    BodyDesc desc;
    desc.useGravity = false;
    desc.drag = 1.0f;
    const BodyId body = world.CreateBody(desc);
    world.AddShape(body, Box({1, 1, 1}));
    world.SetLinearVelocity(body, {10, 0, 0});
    // One second is 50 steps. 1.02^50 is about 2.69, which leaves about 3.72 of the 10. The
    // exponential 10 / e would be 3.68, outside the tolerance of 0.02, so the check pins down the
    // per-step formula.
    Simulate(1);
    // v / (1 + drag dt) per step: 10 / 1.02^50
    EXPECT_NEAR(world.LinearVelocity(body).x, 10.0f / std::pow(1.02f, 50.0f), 0.02f);
}

TEST_F(World, LayersThatDoNotCollidePassThrough) {
    AddGround();
    // Switches off one pair of layers only. The ground is made with the default layer, which has
    // to be 0 for the ghost to fall through it.
    world.SetLayerCollision(0, 8, false);
    const BodyId ghost = AddBox({0, 2, 0}, {1, 1, 1}, BodyType::Dynamic, 1, false, 8);
    // The control: layer 9 still collides with the ground. It stands 3 units to the side so that
    // the two boxes never touch.
    const BodyId solid = AddBox({3, 2, 0}, {1, 1, 1}, BodyType::Dynamic, 1, false, 9);
    Simulate(1.5f);
    // The slab's underside is at -1, so a box centred below -2 has passed right through.
    EXPECT_LT(Position(ghost).y, -2.0f);
    EXPECT_NEAR(Position(solid).y, 0.5f, 0.03f);
}

TEST_F(World, KinematicBodyFollowsItsMovesAndCarriesALoad) {
    const BodyId platform = AddBox({0, 0, 0}, {4, 0.5f, 4}, BodyType::Kinematic);
    // Half of 0.5 plus half of 1 is 0.75, so the load starts out just touching the platform. The
    // half second that follows lets the contact settle before the platform moves.
    const BodyId load = AddBox({0, 0.75f, 0}, {1, 1, 1});
    Simulate(0.5f);
    // Speeding up at 1 m/s^2 for 2 s, gently enough for friction to keep the load on board.
    for (int i = 1; i <= 100; ++i) {
        const float t = 0.02f * i;
        // A new target is given before every step. The last one is at t = 2, so x = 0.5 * 2 * 2 =
        // 2.
        world.MoveKinematic(platform, {0.5f * t * t, 0, 0}, glm::quat(1, 0, 0, 0));
        world.Step();
    }
    EXPECT_NEAR(Position(platform).x, 2.0f, 1e-4f);
    // The speed comes from the last move: (2 - 1.9602) / 0.02 = 1.99, which the tolerance of 0.03
    // lets through.
    EXPECT_NEAR(world.LinearVelocity(platform).x, 2.0f, 0.03f);
    EXPECT_NEAR(Position(load).x, 2.0f, 0.05f);
}

TEST_F(World, SwitchingKinematicToDynamicStartsFromRest) {
    AddGround();
    const BodyId body = AddBox({0, 3, 0}, {1, 1, 1}, BodyType::Kinematic);
    for (int i = 1; i <= 10; ++i) {
        // Half a unit per step is 25 units per second, and ten steps end at x = 5. Had that speed
        // outlived the switch to dynamic, the body would fly off along x instead of dropping
        // straight down.
        world.MoveKinematic(body, {i * 0.5f, 3, 0}, glm::quat(1, 0, 0, 0));
        world.Step();
    }
    ASSERT_TRUE(world.SetBodyType(body, BodyType::Dynamic));
    Simulate(2);
    EXPECT_NEAR(Position(body).x, 5.0f, 0.05f);
    EXPECT_NEAR(Position(body).y, 0.5f, 0.03f);
}

TEST_F(World, BallJointKeepsItsAnchorsTogether) {
    const BodyId anchor = AddBox({0, 5, 0}, {0.5f, 0.5f, 0.5f}, BodyType::Static);
    const BodyId hanging = AddBox({1, 5, 0}, {0.5f, 0.5f, 0.5f});
    // The anchor is a point in world space, halfway between the two box centres.
    ASSERT_TRUE(world.CreateBallJoint(anchor, hanging, {0.5f, 5, 0}));
    Simulate(3);
    // The box swings on a 0.5 m arm around (0.5, 5, 0).
    EXPECT_NEAR(glm::length(Position(hanging) - glm::vec3(0.5f, 5, 0)), 0.5f, 0.02f);
    // The distance check would also pass if the box had never moved, so this one shows that it
    // swung down.
    EXPECT_LT(Position(hanging).y, 5.0f);
}

TEST_F(World, SameInputsGiveTheSamePosesBitForBit) {
    auto run = [] {
        PhysicsWorld local;
        BodyDesc ground;
        ground.type = BodyType::Static;
        local.AddShape(local.CreateBody(ground), Box({40, 1, 40}));
        std::vector<BodyId> bodies;
        for (int i = 0; i < 12; ++i) {
            BodyDesc desc;
            // The boxes are 1.1 apart in height but shifted and turned by different amounts, so
            // the pile topples and many contacts have to be solved in the same order both times.
            desc.position = {0.3f * (i % 3), 1.5f + 1.1f * i, 0.2f * (i % 2)};
            desc.rotation = glm::angleAxis(0.3f * i, glm::normalize(glm::vec3(1, 2, 3)));
            bodies.push_back(local.CreateBody(desc));
            local.AddShape(bodies.back(), Box({1, 1, 1}));
        }
        for (int i = 0; i < 250; ++i)
            local.Step();
        std::vector<float> out;
        for (BodyId b : bodies) {
            glm::vec3 p;
            glm::quat r;
            local.GetPose(b, &p, &r);
            out.insert(out.end(), {p.x, p.y, p.z, r.w, r.x, r.y, r.z});
        }
        return out;
    };
    // The vectors of 12 * 7 = 84 floats are compared with ==, without any tolerance. A NaN would
    // fail too, since it does not equal itself.
    EXPECT_EQ(run(), run());
}

TEST_F(World, BadShapesAndMassesAreRefusedWithAReason) {
    BodyDesc desc;
    const BodyId body = world.CreateBody(desc);
    struct BadShape {
        ShapeDesc shape;
        const char* fragment;
    };
    ShapeDesc zeroBox = Box({1, 0, 1});
    ShapeDesc negativeBox = Box({-1, 1, 1});
    // Comparisons with NaN are false, so a test for "zero or less" would let it in; the size has
    // to be refused unless it is above zero. The expected text leaves the number out because NaN
    // is not printed alike everywhere.
    ShapeDesc nanBox = Box({std::nanf(""), 1, 1});
    ShapeDesc zeroSphere = Sphere(0);
    ShapeDesc flatCapsule = Capsule(0.5f, 0, 1);
    ShapeDesc emptyMesh;
    emptyMesh.kind = ShapeKind::TriangleMesh;
    ShapeDesc badIndex;
    badIndex.kind = ShapeKind::TriangleMesh;
    badIndex.points = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    badIndex.indices = {0, 1, 5};
    const BadShape cases[] = {
        {zeroBox, "box size (1, 0, 1) must be above zero"},
        {negativeBox, "box size (-1, 1, 1) must be above zero"},
        {nanBox, "must be above zero"},
        {zeroSphere, "sphere radius 0 must be above zero"},
        {flatCapsule, "capsule radius 0.5 and height 0 must be above zero"},
        {emptyMesh, "whole triangles"},
        {badIndex, "triangle index 5 is past the mesh's 3 vertices"},
    };
    for (const BadShape& c : cases) {
        std::string error;
        EXPECT_FALSE(world.AddShape(body, c.shape, &error));
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }

    std::string error;
    BodyDesc massless;
    massless.mass = 0;
    EXPECT_FALSE(world.CreateBody(massless, &error));
    EXPECT_NE(error.find("mass 0 must be above zero"), std::string::npos) << error;
    massless.type = BodyType::Kinematic;
    EXPECT_TRUE(world.CreateBody(massless));  // a kinematic body needs no mass

    // A refused mass must leave the old one in place, here the default of 1.
    EXPECT_FALSE(world.SetMass(body, -3, &error));
    EXPECT_FLOAT_EQ(world.Mass(body), 1.0f);
    // If a refused value had still reached the simulation, these steps would carry it into the
    // pose.
    for (int i = 0; i < 10; ++i)
        world.Step();
    EXPECT_TRUE(IsFinite(Position(body)));
}

TEST_F(World, StaleHandlesAreIgnored) {
    const BodyId body = AddBox({0, 0, 0}, {1, 1, 1});
    // Copied now, because the AddBox below overwrites lastShape.
    const ShapeId shape = lastShape;
    world.DestroyBody(body);
    EXPECT_FALSE(world.IsValid(body));
    EXPECT_FALSE(world.IsValid(shape));
    // Calls through dead handles must do nothing, neither crash nor touch another body.
    world.SetLinearVelocity(body, {1, 0, 0});
    world.RemoveShape(shape);
    const BodyId reused = AddBox({0, 0, 0}, {1, 1, 1});
    // The slot is used again, yet the old handle stays invalid, so validity has to rest on more
    // than the index.
    EXPECT_EQ(reused.index, body.index);
    EXPECT_FALSE(world.IsValid(body));
    world.Step();
    EXPECT_EQ(world.BodyCount(), 1);
}

}  // namespace
}  // namespace engine::testing
