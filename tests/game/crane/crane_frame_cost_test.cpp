// The crane's per-frame work allocates nothing once warm: the extension with the hook's ray
// looking for the crate, the hook hanging over it reporting every frame, and the extension
// towards the truck with the crate hanging from the hook.
#include <gtest/gtest.h>

#include "support/allocation/allocation_counter.h"
#include "tests/game/crane/crane_rig_fixture.h"

namespace {

using cranetest::CraneYardTest;

long AllocationsOver(engine::Engine& run, int frames) {
    cqtest::CountAllocations count;
    for (int i = 0; i < frames; ++i)
        run.Step();
    return count.Count();
}

TEST_F(CraneYardTest, TheCranesFramesAllocateNothing) {
    ASSERT_TRUE(Load());
    CraneControlsOn();
    SetForPick();
    game::PickDropButton* pick = Button(cranetest::kPickButton);
    game::PickDropButton* drop = Button(cranetest::kDropButton);
    ASSERT_TRUE(RunUntil([&] { return arms->IsExtending(); }, 5));
    run->Step(5);
    ASSERT_TRUE(arms->IsExtending());
    EXPECT_EQ(AllocationsOver(*run, 20), 0) << "extending towards the crate";
    ASSERT_TRUE(RunUntil([&] { return pick->isReady; }, 15));
    run->Step(5);
    EXPECT_EQ(AllocationsOver(*run, 30), 0) << "hanging over the crate";
    crane->PickDropObject();
    ASSERT_TRUE(RunUntil([&] { return arms->IsExtending(); }, 10));
    run->Step(5);
    ASSERT_FALSE(drop->isReady);
    EXPECT_EQ(AllocationsOver(*run, 20), 0) << "extending towards the truck with the crate";
}

}  // namespace
