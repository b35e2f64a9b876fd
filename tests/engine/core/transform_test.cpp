// Transforms: Euler conventions, hierarchy maths, re-parenting that keeps the world pose.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/log.h"
#include "support/engine_fixture.h"

namespace {

// Checks rotations, parent and child poses, child lookup and seeded random draws against values
// worked out by hand. Vectors are compared one component at a time within a tolerance, since the
// rotation maths leaves small rounding errors. The hierarchy tests build small object trees on the
// fixture's engine, while the Euler and random tests need no engine at all.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Euler, RotationsFollowTheLeftHandedConvention) {
    struct Case {
        glm::vec3 euler;
        glm::vec3 forward;  // where +Z ends up
        glm::vec3 right;    // where +X ends up
    };
    const Case cases[] = {
        {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}},    // yaw right: forward turns to +X
        {{90, 0, 0}, {0, -1, 0}, {1, 0, 0}},    // pitch down: forward turns to -Y
        {{0, 0, 90}, {0, 0, 1}, {0, 1, 0}},     // roll: right turns up
        {{90, 90, 0}, {0, -1, 0}, {0, 0, -1}},  // Z, then X, then Y
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        // The last case pins the order. Pitch takes forward to -Y, which the yaw about Y leaves
        // alone; with yaw first, forward would turn to +X and the pitch about X would leave it
        // there.
        glm::quat q = engine::EulerToQuat(c.euler);
        ExpectNear(q * glm::vec3(0, 0, 1), c.forward);
        ExpectNear(q * glm::vec3(1, 0, 0), c.right);
    }
}

TEST(Euler, RoundTripsAndWrapsIntoZeroTo360) {
    const glm::vec3 cases[] = {{10, 20, 30}, {350, 180, 5}, {0, 270, 0}, {45, 0, 300}};
    for (glm::vec3 euler : cases) {
        glm::vec3 back = engine::QuatToEuler(engine::EulerToQuat(euler));
        glm::quat a = engine::EulerToQuat(euler), b = engine::EulerToQuat(back);
        // Different Euler triples can describe one rotation, so the quaternions are compared, not
        // the angles. The absolute value is needed because q and -q are the same rotation.
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f) << "same rotation";
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
    }
    ExpectNear(engine::QuatToEuler(engine::EulerToQuat({-10, 0, 0})), {350, 0, 0}, 1e-3f);
}

class Hierarchy : public cqtest::EngineTest {};

TEST_F(Hierarchy, WorldPoseComposesThroughParents) {
    engine::GameObject* parent = Make("Parent");
    parent->transform->SetPosition({10, 0, 0});
    parent->transform->SetEulerAngles({0, 90, 0});
    parent->transform->SetLocalScale({2, 2, 2});
    engine::GameObject* child = Make("Child", parent->transform);
    child->transform->SetLocalPosition({0, 0, 1});
    // The local (0, 0, 1) is scaled to (0, 0, 2), turned by the yaw to (2, 0, 0) and moved by the
    // parent's 10 to x = 12.
    ExpectNear(child->transform->Position(), {12, 0, 0});
    ExpectNear(child->transform->Forward(), {1, 0, 0});
    ExpectNear(parent->transform->InverseTransformPoint(child->transform->Position()), {0, 0, 1});
    // Moving the parent moves the child (the cached matrix is refreshed).
    parent->transform->SetPosition({0, 5, 0});
    ExpectNear(child->transform->Position(), {2, 5, 0});
    child->transform->SetPosition({0, 0, 0});
    // The world origin lies 5 below the parent. The yaw does not affect Y, and dividing by the
    // scale of 2 gives -2.5.
    ExpectNear(child->transform->LocalPosition(), {0, -2.5f, 0});
}

TEST_F(Hierarchy, ReparentingKeepsTheWorldPoseUnlessAskedNotTo) {
    engine::GameObject* truck = Make("Truck");
    truck->transform->SetPosition({5, 1, 3});
    truck->transform->SetEulerAngles({0, 30, 0});
    engine::GameObject* cargo = Make("Cargo");
    cargo->transform->SetPosition({6, 2, 3});
    cargo->transform->SetEulerAngles({0, 45, 0});
    glm::vec3 before = cargo->transform->Position();
    glm::quat rotation = cargo->transform->Rotation();

    // By default the world pose is kept, so the local values must be recomputed against the
    // truck's position and yaw.
    cargo->transform->SetParent(truck->transform);
    ExpectNear(cargo->transform->Position(), before);
    EXPECT_NEAR(std::abs(glm::dot(cargo->transform->Rotation(), rotation)), 1.0f, 1e-5f);
    EXPECT_EQ(truck->transform->ChildCount(), 1);
    EXPECT_EQ(truck->transform->Find("Cargo"), cargo->transform);

    cargo->transform->SetParent(nullptr);
    ExpectNear(cargo->transform->Position(), before);
    EXPECT_EQ(truck->transform->ChildCount(), 0);

    // The cargo is a root here, so its local position equals its world position. Passing false
    // keeps those numbers and lets the world pose change.
    cargo->transform->SetParent(truck->transform, false);
    ExpectNear(cargo->transform->LocalPosition(), before);  // local values kept instead
}

TEST_F(Hierarchy, ParentingUnderItsOwnChildIsRefused) {
    engine::GameObject* a = Make("A");
    engine::GameObject* b = Make("B", a->transform);
    engine::LogCapture log;
    // Accepting this would make a cycle of A and B. The call must leave A a root and log an error.
    a->transform->SetParent(b->transform);
    EXPECT_EQ(a->transform->Parent(), nullptr);
    EXPECT_TRUE(log.ContainsError("own descendant"));
}

TEST_F(Hierarchy, LookAtPointsForwardAtTheTarget) {
    engine::GameObject* camera = Make("Camera");
    camera->transform->SetPosition({0, 10, -10});
    camera->transform->LookAt({0, 0, 0});
    ExpectNear(camera->transform->Forward(), glm::normalize(glm::vec3(0, -10, 10)));
    EXPECT_NEAR(camera->transform->Right().y, 0, 1e-5f) << "no roll";
    EXPECT_GT(camera->transform->Right().x, 0.99f);
}

TEST_F(Hierarchy, PathsAndSiblingOrder) {
    engine::GameObject* crane = Make("Crane");
    engine::GameObject* arm = Make("Arm", crane->transform);
    engine::GameObject* hook = Make("Hook", arm->transform);
    Make("Counterweight", crane->transform);
    // A path given to Find starts below the transform it is called on, while Path() includes the
    // root's name.
    EXPECT_EQ(crane->transform->Find("Arm/Hook"), hook->transform);
    EXPECT_EQ(crane->transform->Find("Arm/Nope"), nullptr);
    EXPECT_EQ(hook->Path(), "Crane/Arm/Hook");
    arm->transform->SetAsLastSibling();
    // Arm was created first, at index 0; moving it last puts Counterweight at 0 and Arm at 1.
    EXPECT_EQ(crane->transform->GetChild(1), arm->transform);
    engine::LogCapture log;
    EXPECT_EQ(crane->transform->GetChild(5), nullptr);
    EXPECT_TRUE(log.ContainsError("out of range"));
}

TEST(RandomSource, SameSeedSameDraws) {
    engine::Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        int x = a.Range(0, 10);
        EXPECT_EQ(x, b.Range(0, 10));
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 10);
        differs |= x != c.Range(0, 10);
        float f = a.Range(-1.0f, 1.0f);
        // All three sources must make the same draws in the same order, even where the result is
        // dropped. Otherwise a and b would drift apart and the next comparison would fail for a
        // reason unrelated to the seed.
        b.Range(-1.0f, 1.0f);
        c.Range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
        EXPECT_LE(glm::length(a.InsideUnitCircle()), 1.0f);
        b.InsideUnitCircle();
        c.InsideUnitCircle();
    }
    EXPECT_TRUE(differs);
    // The integer upper bound is exclusive, so equal bounds leave an empty range; the bound itself
    // is expected back.
    EXPECT_EQ(a.Range(5, 5), 5);
}

}  // namespace
