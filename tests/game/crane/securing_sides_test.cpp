// Securing side after side and then driving off: the left rope ends are tied, the side
// changes, the right ones are tied onto the right anchors while the left stay where they are;
// the drive start puts the anchors' circles away, the ropes hold the crate, and a crash hard
// enough to blast the truck tears them, the crate falls and its ground check reports once.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "game/crane/hook.h"
#include "tests/game/crane/securing_fixture.h"

namespace {

using securingtest::kLeftAnchors;
using securingtest::kLeftEnds;
using securingtest::kRightAnchors;
using securingtest::kRightEnds;
using securingtest::SecuringTest;

class SecuringSides : public SecuringTest {
  public:
    // Ties the three left rope ends, changes side and ties the two right ones.
    void TieEverything() {
        const char* left[] = {"HookLeftFront", "HookLeftMiddle", "HookLeftBack"};
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(DragOnto(std::string(kLeftEnds) + "RopeEnd" + std::to_string(i + 1),
                                 std::string(kLeftAnchors) + left[i]));
        }
        truck->ChangeTruckSide();
        run->RunSeconds(2);  // the other side camera settles
        const char* right[] = {"HookRightFront", "HookRightBack"};
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(DragOnto(std::string(kRightEnds) + "RopeEnd" + std::to_string(i + 1),
                                 std::string(kRightAnchors) + right[i]));
        }
    }
    static bool Offered(const game::Rope& end) {
        const auto* collider = end.gameObject->GetComponent<engine::Collider>();
        return collider != nullptr && collider->IsEnabled() &&
               end.ringInCanvas->gameObject->ActiveInHierarchy();
    }
    int OfferedCount() const {
        int count = 0;
        for (const engine::Ref<game::Rope>& end : truck->allRopeHooks)
            count += Offered(*end) ? 1 : 0;
        return count;
    }
    static int CirclesShown(engine::GameObject* group) {
        int count = 0;
        for (game::Hook* hook : group->GetComponentsInChildren<game::Hook>())
            count += hook->circle->gameObject->ActiveInHierarchy() ? 1 : 0;
        return count;
    }
};

TEST_F(SecuringSides, LeftThenRightWithTheTiedEndsStayingTied) {
    ASSERT_TRUE(Secure());
    EXPECT_EQ(cargo->currentRopePlacer.Get(), cargo->ropeHooksPlacerLeft.Get()) << "left first";
    EXPECT_EQ(CirclesShown(cargo->ropeHooksPlacerLeft.Get()), 3);
    EXPECT_EQ(CirclesShown(cargo->ropeHooksPlacerRight.Get()), 0);
    std::vector<game::Rope*> left;
    for (const engine::Ref<game::Rope>& end : truck->currentTruckDetail.ropeHooksLeft)
        left.push_back(end.Get());

    TieEverything();
    EXPECT_EQ(cargo->currentRopePlacer.Get(), cargo->ropeHooksPlacerRight.Get());
    EXPECT_EQ(Attached(), 5);
    for (game::Rope* end : left) {
        EXPECT_TRUE(end->isAttached);
        const auto* anchor = end->transform->Parent()->gameObject->GetComponent<game::Hook>();
        ASSERT_NE(anchor, nullptr) << "still on its anchor";
        EXPECT_TRUE(anchor->transform->IsChildOf(cargo->ropeHooksPlacerLeft->transform));
    }
    EXPECT_EQ(CirclesShown(cargo->ropeHooksPlacerLeft.Get()), 0) << "only the offered side's";
    EXPECT_EQ(OfferedCount(), 0) << "every end is tied";
    truck->ChangeTruckSide();
    EXPECT_EQ(OfferedCount(), 0) << "tied ends are never offered again";
    EXPECT_EQ(Attached(), 5);
}

TEST_F(SecuringSides, TheDriveStartPutsTheCirclesAwayAndTheRopesHoldTheCrate) {
    ASSERT_TRUE(Secure());
    TieEverything();
    truck->ReadyForDrive();
    truck->AssignRopeTarget();
    run->RunSeconds(0.5f);
    for (game::Hook* hook : cargo->myObject->GetComponentsInChildren<game::Hook>()) {
        EXPECT_FALSE(hook->IsEnabled()) << hook->gameObject->Path();
        EXPECT_FALSE(hook->circle->gameObject->ActiveInHierarchy()) << hook->gameObject->Path();
    }
    EXPECT_FALSE(cargo->_rigidbody->isKinematic);
    // Pulling away hard: the crate stays on the bed, held by the ropes and the rims.
    run->input.QueueKey(engine::Key::Up, true);
    run->RunSeconds(3);
    run->input.QueueKey(engine::Key::Up, false);
    const glm::vec3 onBed =
        truck->transform->InverseTransformPoint(cargo->myObject->transform->Position());
    const glm::vec3 holder =
        truck->transform->InverseTransformPoint(truck->objectHolder->Position());
    EXPECT_LT(std::abs(onBed.x - holder.x), 0.5f);
    EXPECT_LT(std::abs(onBed.z - holder.z), 1.0f);
    EXPECT_GT(onBed.y, holder.y);
    EXPECT_FALSE(cargo->myModel->HasTouchedGround());
}

TEST_F(SecuringSides, ACrashThatBlastsTheTruckTearsTheRopesAndTheCrateFailsOnTheGroundOnce) {
    ASSERT_TRUE(Secure({.wallAhead = 28}));
    TieEverything();
    truck->ReadyForDrive();
    truck->AssignRopeTarget();
    engine::LogCapture log;
    cqtest::Player player(*run);
    // The first contact only arms hits; back off, then drive in with a blast's worth of damage.
    run->input.QueueKey(engine::Key::Up, true);
    ASSERT_TRUE(player.RunUntil([&] { return truck->CanHit(); }, 20, "the truck meets the wall"));
    run->input.QueueKey(engine::Key::Up, false);
    run->input.QueueKey(engine::Key::Down, true);
    run->RunSeconds(3);
    run->input.QueueKey(engine::Key::Down, false);
    truck->SetDamageImpact(100);
    run->input.QueueKey(engine::Key::Up, true);
    ASSERT_TRUE(player.RunUntil([&] { return truck->HasBlasted(); }, 10, "the truck blasts"));
    run->input.QueueKey(engine::Key::Up, false);
    ASSERT_TRUE(player.RunUntil([&] { return cargo->myModel->HasTouchedGround(); }, 10,
                                "the crate falls onto the ground"));
    int torn = 0;
    for (const engine::Ref<game::Rope>& end : truck->allRopeHooks)
        torn += end->rope->IsTorn() ? 1 : 0;
    EXPECT_GT(torn, 0);
    run->RunSeconds(4);  // it tumbles on, touching the ground again and again
    EXPECT_EQ(log.Count("LevelFail"), 1);
}

}  // namespace
