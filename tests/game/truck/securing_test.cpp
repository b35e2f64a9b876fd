// The securing phase on the real truck: 5 rope ends (3 left, 2 right) offered one side at a
// time with that side's camera, attached ends never offered again, the hook count, and the
// set-up faults (no side camera) said once instead of crashing.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "game/crane/rope.h"
#include "tests/game/truck/truck_fixture.h"

namespace {

using game::Rope;
using trucktest::TruckTest;

// Reads the securing state straight from the truck's detail record: which side camera is shown,
// and which rope ends can be used. Tests call Load first, since the helpers follow `truck`.
class Securing : public TruckTest {
  public:
    const game::TruckLevelDetail& Detail() const { return truck->currentTruckDetail; }
    bool CameraShown(int index) const {
        return Detail().sideCameras[static_cast<size_t>(index)]->ActiveInHierarchy();
    }
    // An end counts as offered when its collider is enabled and its ring is visible. The
    // expectation inside fails the test if the two disagree, so a half-offered end can't pass as
    // merely not offered.
    static bool Offered(const Rope& end) {
        const engine::Collider* collider = end.gameObject->GetComponent<engine::Collider>();
        const bool touchable = collider != nullptr && collider->IsEnabled();
        const bool ring = end.ringInCanvas && end.ringInCanvas->gameObject->ActiveInHierarchy();
        EXPECT_EQ(touchable, ring) << end.gameObject->Path() << ": offered means both";
        return touchable && ring;
    }
    static int OfferedOf(const std::vector<engine::Ref<Rope>>& ends) {
        int count = 0;
        for (const engine::Ref<Rope>& end : ends)
            count += Offered(*end) ? 1 : 0;
        return count;
    }
    // Sets the flag directly in place of tying the ropes, so a test controls exactly which ends
    // are done.
    static void AttachAll(const std::vector<engine::Ref<Rope>>& ends) {
        for (const engine::Ref<Rope>& end : ends)
            end->isAttached = true;
    }
};

TEST_F(Securing, TheSidesAlternateAndAttachedEndsAreNeverOfferedAgain) {
    ASSERT_TRUE(Load());
    ASSERT_EQ(Detail().ropeHooksLeft.size(), 3u);
    ASSERT_EQ(Detail().ropeHooksRight.size(), 2u);
    truck->ReadyForLoading();
    EXPECT_TRUE(Detail().objectDropArea->gameObject->ActiveSelf());
    EXPECT_EQ(OfferedOf(Detail().ropeHooksLeft) + OfferedOf(Detail().ropeHooksRight), 0);

    // Securing starts without a cargo object here; the hook list still gets 3 + 2 = 5 ends, and
    // side 0, the left, comes first.
    truck->EnableTruckSecuringPart(nullptr);
    EXPECT_EQ(truck->allRopeHooks.size(), 5u) << "the hook target";
    EXPECT_FALSE(Detail().objectDropArea->gameObject->ActiveSelf());
    EXPECT_TRUE(CameraShown(0));
    EXPECT_FALSE(CameraShown(1));
    EXPECT_EQ(OfferedOf(Detail().ropeHooksLeft), 3);
    EXPECT_EQ(OfferedOf(Detail().ropeHooksRight), 0);

    AttachAll(Detail().ropeHooksLeft);
    truck->ChangeTruckSide();
    EXPECT_FALSE(CameraShown(0));
    EXPECT_TRUE(CameraShown(1));
    EXPECT_EQ(OfferedOf(Detail().ropeHooksLeft), 0);
    EXPECT_EQ(OfferedOf(Detail().ropeHooksRight), 2);

    // The side and its camera still switch back although nothing is left to tie there: 3 left
    // ends, all attached, give 0 offered.
    truck->ChangeTruckSide();
    EXPECT_TRUE(CameraShown(0));
    EXPECT_FALSE(CameraShown(1));
    EXPECT_EQ(OfferedOf(Detail().ropeHooksLeft), 0) << "every left end is attached";
    EXPECT_EQ(OfferedOf(Detail().ropeHooksRight), 0);

    truck->ChangeTruckSide();
    EXPECT_TRUE(CameraShown(1));
    EXPECT_EQ(OfferedOf(Detail().ropeHooksRight), 2) << "the right side was never tied";
}

TEST_F(Securing, ASideCameraCameraMissingIsSaidOnceAndNothingChanges) {
    // Removing the last entry leaves a camera at index 0 but none at index 1.
    ASSERT_TRUE(Load());
    // Set up in code, so no loader saw it.
    truck->currentTruckDetail.sideCameras.pop_back();
    // Spans both calls below, so a count of 1 proves that the second one does not repeat the
    // message.
    engine::LogCapture log;
    truck->EnableTruckSecuringPart(nullptr);
    truck->ChangeTruckSide();
    EXPECT_EQ(log.Count("currentTruckDetail.sideCameras needs a camera at index 0 and 1"), 1);
    // Starting or switching must stop before any effect: the side stays 0, no left end is offered
    // and the remaining camera stays off.
    EXPECT_EQ(truck->Side(), 0);
    EXPECT_EQ(OfferedOf(Detail().ropeHooksLeft), 0);
    EXPECT_FALSE(Detail().sideCameras[0]->ActiveSelf());
}

}  // namespace
