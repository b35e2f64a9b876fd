// The hook's body: freed, it is pulled down by a force that grows from 0 to 100 N over 10 s,
// and a new pull replaces one still growing; frozen, it is kinematic, still and not pulled.
// The glide takes it onto a target's pose in the given time.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/physics/constant_force.h"
#include "engine/tween/tween.h"
#include "tests/game/crane/crane_rig_fixture.h"

namespace {

using cranetest::CraneYardTest;

// Checks the hook's body while it is pulled, while it is frozen and while it glides to a target.
// The setup loads the yard and finds the constant force on the hook's object, which the tests read
// as the engine runs frames. EnableMyRigidBody switches body and force together, and a tween on
// the hook grows the force, so game time has to pass before there is a pull to measure. A fatal
// failure in the setup keeps GoogleTest from running the test body.
class HookBody : public CraneYardTest {
  public:
    engine::ConstantForce* pull = nullptr;
    void SetUp() override {
        ASSERT_TRUE(Load());
        pull = hook->gameObject->GetComponent<engine::ConstantForce>();
        ASSERT_NE(pull, nullptr);
    }
};

TEST_F(HookBody, ASecondPullReplacesTheOneStillGrowing) {
    hook->EnableMyRigidBody(true);
    run->RunSeconds(3);
    const float afterThree = pull->force.y;
    EXPECT_LT(afterThree, -10.0f);
    EXPECT_GT(afterThree, game::CraneHook::kPullForce);
    hook->EnableMyRigidBody(true);
    run->Step();
    // Downward force is negative, so greater means weaker. With an even ramp, 3 s gives about -30
    // and the bound is -7.5: a restarted pull is still near 0 after one step, while a continued
    // one would be past -30.
    EXPECT_GT(pull->force.y, afterThree / 4) << "the new pull starts from nothing";
    run->RunSeconds(3);
    EXPECT_NEAR(pull->force.y, afterThree, 2.0f) << "and grows as the first one did";
    EXPECT_EQ(pull->relativeForce, pull->force);
    EXPECT_EQ(engine::Tween::Kill(hook), 1) << "one pull at a time";
}

TEST_F(HookBody, FreedItIsPulledToAHundredNewtonsFrozenItIsStillAndUnpulled) {
    hook->EnableMyRigidBody(true);
    EXPECT_TRUE(pull->IsEnabled());
    EXPECT_FALSE(hook->Body()->isKinematic);
    // The extra 0.1 s carries the ramp past its last frame, which the exact comparisons below
    // need.
    run->RunSeconds(game::CraneHook::kPullRampSeconds + 0.1f);
    EXPECT_EQ(pull->force, glm::vec3(0, game::CraneHook::kPullForce, 0));
    EXPECT_EQ(pull->relativeForce, glm::vec3(0, game::CraneHook::kPullForce, 0));
    hook->EnableMyRigidBody(false);
    EXPECT_FALSE(pull->IsEnabled());
    EXPECT_EQ(pull->force, glm::vec3(0));
    EXPECT_TRUE(hook->Body()->isKinematic);
    const glm::vec3 held = hook->transform->Position();
    run->RunSeconds(1);
    EXPECT_LT(glm::length(hook->transform->Position() - held), 1e-4f) << "a frozen hook stays";
}

TEST_F(HookBody, TheGlideTakesTheHookOntoTheTargetsPoseInTime) {
    engine::Transform* target = cargo->hookTarget.Get();
    ASSERT_NE(target, nullptr);
    const glm::vec3 from = hook->transform->Position();
    hook->MoveHookTowardsPickable(target, 1);
    EXPECT_EQ(hook->myPos, from);
    EXPECT_TRUE(hook->Body()->isKinematic);
    run->RunSeconds(0.5f);
    const glm::vec3 half = (from + target->Position()) * 0.5f;
    EXPECT_LT(glm::length(hook->transform->Position() - half), 0.1f)
        << "linear, half way at half time";
    // Together with the first half second this makes 1.05 s, just past the one-second glide.
    run->RunSeconds(0.55f);
    EXPECT_LT(glm::length(hook->transform->Position() - target->Position()), 1e-3f);
    hook->MoveHookTowardsPickable(nullptr, 1);  // said, and nothing moves
    run->Step();
    EXPECT_LT(glm::length(hook->transform->Position() - target->Position()), 1e-3f);
}

}  // namespace
