// The crane's whole pick and drop, played headless through the cockpit's buttons: the turn and
// extension until the hook hangs over the crate, Pick and its timed sequence, the turn to the
// truck, Drop and its timed sequence ending in the fold back to rest with the crate on the
// truck. The waits are the sequences' own: from the press to the end callback.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/physics/collider.h"
#include "game/presentation/miral_haptic_feed_back.h"
#include "tests/game/crane/crane_rig_fixture.h"

namespace {

using cranetest::CraneYardTest;
using cranetest::kDropButton;
using cranetest::kPickButton;

constexpr float kFrame = 1.0f / 60;
// A routine's timed wait ends in the first frame after its time: up to a frame late each.
constexpr float kPickSlack = 3.5f * kFrame;  // three waits
constexpr float kDropSlack = 4.5f * kFrame;  // four waits

float Horizontal(glm::vec3 a, glm::vec3 b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z));
}

struct SequenceCase {
    float tempDelay;
    float pickSeconds;  // press to the pick's end: tempDelay + 1.1 + 1
    float dropSeconds;  // press to the drop's end: tempDelay + 1 + 1 + 1
};

class CraneSequence : public CraneYardTest, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(CraneSequence, PickAndDropRunTheirTimedSequencesOntoTheTruck) {
    const SequenceCase c = GetParam();
    cranetest::YardLayout yard;
    yard.armOverrides = {{"tempDelay", c.tempDelay}};
    ASSERT_TRUE(Load(yard));
    cqtest::Player player(*run);
    CraneControlsOn();
    SetForPick();
    game::PickDropButton* pick = Button(kPickButton);
    game::PickDropButton* drop = Button(kDropButton);
    ASSERT_NE(pick, nullptr);
    ASSERT_NE(drop, nullptr);

    ASSERT_TRUE(RunUntil([&] { return pick->isReady; }, 15)) << "the hook never got over the crate";
    EXPECT_TRUE(pick->IsGreen());
    EXPECT_LT(Horizontal(hook->projection->Position(), cargo->transform->Position()), 0.5f);
    EXPECT_FALSE(arms->IsExtending()) << "the arms stop over the crate";
    EXPECT_FALSE(game::Miral_HapticFeedBack::continuosHapticStart) << "the turn's haptic stopped";
    EXPECT_EQ(ContinuousHapticsStarted(), 1) << "one haptic for the turn and the extension";

    ASSERT_TRUE(player.Tap(kPickButton));
    const float pressed = Now() - kFrame;  // the press went down in the tap's first frame
    EXPECT_TRUE(crane->isPicked);
    EXPECT_FALSE(hook->working) << "the hook stops looking while it picks";
    ASSERT_TRUE(RunUntil([&] { return pickEnds > 0; }, 10));
    EXPECT_NEAR(pickedAt - pressed, c.pickSeconds, kPickSlack);
    EXPECT_TRUE(hook->working);
    EXPECT_EQ(cargo->transform->Parent(), hook->transform) << "the crate hangs from the hook";

    // The crate rides on the hook's body, which hangs free on the rope.
    EXPECT_FALSE(hook->Body()->isKinematic);
    engine::Collider* load = cargo->modelCollider.Get();
    ASSERT_NE(load, nullptr);
    run->Step(2);
    EXPECT_EQ(load->AttachedRigidbody(), hook->Body())
        << "the crate's collider joins the hook's body";

    // The Drop button is green as soon as it shows, before the crane reaches the truck.
    EXPECT_TRUE(drop->gameObject->ActiveInHierarchy());
    EXPECT_FALSE(pick->gameObject->ActiveInHierarchy());
    EXPECT_TRUE(drop->IsGreen());
    // Turning to the truck, the hook and its crate swing behind the boom's tip on the rope.
    const engine::Transform* tip =
        run->Find("CraneRig/Crane/Turret/MainArm/TiltArm/MiddleArm/MovingArm/Tip")->transform;
    float swing = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            swing = std::max(swing, Horizontal(tip->Position(), hook->transform->Position()));
            return drop->isReady;
        },
        15))
        << "the hook never got over the drop area";
    EXPECT_GT(swing, 0.3f) << "the load swings";
    // Never farther than the longest the rope was since the pick (hauling in), with the eye.
    EXPECT_LT(swing, arms->rope->RestLength() + arms->targetRopeLength + 0.3f)
        << "held by its rope";
    const glm::vec3 area = truck->currentTruckDetail.objectDropArea->transform->Position();
    EXPECT_LT(Horizontal(hook->projection->Position(), area), 0.5f);
    // The crate hangs below the hook, swinging with it, clear of the ground.
    EXPECT_LT(cargo->transform->Position().y, hook->transform->Position().y);
    EXPECT_GT(cargo->transform->Position().y, 1.0f);

    ASSERT_TRUE(player.Tap(kDropButton));
    const float dropPressed = Now() - kFrame;
    EXPECT_TRUE(crane->isDropped);
    EXPECT_FALSE(drop->IsGreen()) << "a drop turns the Drop button red";
    ASSERT_TRUE(RunUntil([&] { return dropEnds > 0; }, 10));
    EXPECT_NEAR(droppedAt - dropPressed, c.dropSeconds, kDropSlack);

    // Folded back to rest as the drop ends.
    const float eps = 1e-3f;
    EXPECT_NEAR(arms->movingMiddleArm->LocalPosition().z, arms->minPosZ1, eps);
    EXPECT_NEAR(arms->movingArm->LocalPosition().z, arms->minPosZ, eps);
    EXPECT_LT(glm::length(arms->mainArm->LocalEulerAngles()), 0.05f);
    EXPECT_LT(glm::length(arms->xRotateArm->LocalEulerAngles()), 0.05f);

    // The crate is the truck's now, on its bed.
    EXPECT_EQ(cargo->transform->Parent(), truck->objectHolder.Get());
    run->RunSeconds(2);
    const glm::vec3 onBed =
        truck->objectHolder->InverseTransformPoint(cargo->myObject->transform->Position());
    EXPECT_LT(std::abs(onBed.x), 0.3f);
    EXPECT_LT(std::abs(onBed.z), 0.6f);
    EXPECT_NEAR(onBed.y, 0.6f, 0.15f) << "the crate's body sits on the bed";
    EXPECT_EQ(pickEnds, 1);
    EXPECT_EQ(dropEnds, 1);
}

INSTANTIATE_TEST_SUITE_P(Waits, CraneSequence,
                         ::testing::Values(SequenceCase{0, 2.1f, 3.0f},
                                           SequenceCase{0.5f, 2.6f, 3.5f}));

}  // namespace
