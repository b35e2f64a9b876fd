// Pick and Drop pressed at the wrong time, through the cockpit's buttons: before the hook has
// found anything (only the haptic), twice (one pick), early while the arms still extend (the
// pick goes ahead and the arms stop, so they fold back to rest at the end), Drop before the
// drop area is found (red, and a later press drops). Each tap is one command.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/tween/tween.h"
#include "tests/game/crane/crane_rig_fixture.h"

namespace {

using cranetest::CraneYardTest;
using cranetest::kDropButton;
using cranetest::kPickButton;

// Taps the crane's buttons at awkward moments and checks the crane's flags, the arms, the button
// colours and the number of soft haptic pulses. The setup loads the yard, switches the controls on
// and finds both cockpit buttons, but leaves the crane unset for the pick, so a test that needs
// the hook to find the crate calls SetForPick first. From there the fixture's callbacks lead on:
// the end of the pick shows Drop and sets the crane for the truck. Pulses are compared with a
// count taken just before the tap, because the recorded requests add up over the whole run.
class CranePress : public CraneYardTest {
  public:
    // Built from the engine the base constructors have already made, before SetUp loads the yard.
    cqtest::Player player{*run};
    game::PickDropButton* pick = nullptr;
    game::PickDropButton* drop = nullptr;

    void SetUp() override {
        ASSERT_TRUE(Load());
        CraneControlsOn();
        pick = Button(kPickButton);
        drop = Button(kDropButton);
        ASSERT_NE(pick, nullptr);
        ASSERT_NE(drop, nullptr);
        // The yard's camera blend takes 0.5 s. Taps are aimed at 3D buttons through that camera,
        // so it has to be at rest first.
        run->RunSeconds(0.6f);  // the main camera has blended to the crane camera
    }
};

TEST_F(CranePress, APickBeforeTheHookFoundAnythingOnlyPlaysTheHaptic) {
    ASSERT_EQ(hook->GetDetectedPickable(), nullptr);
    const int before = SoftImpacts();
    ASSERT_TRUE(player.Tap(kPickButton));
    EXPECT_EQ(SoftImpacts(), before + 1);
    EXPECT_FALSE(crane->isPicked);
    EXPECT_TRUE(hook->working);
    run->RunSeconds(3);
    EXPECT_EQ(pickEnds, 0);
    // The level goes on as usual.
    SetForPick();
    // The earlier press must leave nothing behind: the same button has to become ready and
    // complete a pick.
    ASSERT_TRUE(RunUntil([&] { return pick->isReady; }, 15));
    ASSERT_TRUE(player.Tap(kPickButton));
    ASSERT_TRUE(RunUntil([&] { return pickEnds == 1; }, 5));
}

TEST_F(CranePress, APickPressedTwiceIsOnePickAndOnePressAnimation) {
    SetForPick();
    ASSERT_TRUE(RunUntil([&] { return pick->isReady; }, 15));
    const float restY = pick->transform->LocalPosition().y;
    const int before = SoftImpacts();
    ASSERT_TRUE(player.Tap(kPickButton));
    // Tracks the deepest point the button reaches. A second animation starting from the pushed-in
    // position would go below one press depth, and one that took that position as its rest would
    // fail the return check.
    float lowest = restY;
    for (int i = 0; i < 6; ++i) {
        run->Step();
        lowest = std::min(lowest, pick->transform->LocalPosition().y);
    }
    ASSERT_TRUE(player.Tap(kPickButton));  // during the press animation and the pick
    for (int i = 0; i < 60; ++i) {
        run->Step();
        lowest = std::min(lowest, pick->transform->LocalPosition().y);
    }
    EXPECT_EQ(SoftImpacts(), before + 2) << "each tap is one command";
    EXPECT_NEAR(lowest, restY - game::PickDropButton::kPressDepth, 1e-3f)
        << "a second press plays no second animation";
    EXPECT_NEAR(pick->transform->LocalPosition().y, restY, 1e-4f);
    ASSERT_TRUE(RunUntil([&] { return pickEnds > 0; }, 5));
    // The second tap came only a few frames after the first, so a second pick sequence would also
    // end within this extra second and raise the count to 2.
    run->RunSeconds(1);
    EXPECT_EQ(pickEnds, 1);
    EXPECT_TRUE(crane->isPicked);
    EXPECT_FALSE(crane->isDropped) << "the second press is no drop";
}

TEST_F(CranePress, OneTapIsOneCommandWithBothButtonsShowing) {
    // Drop is normally hidden until the pick is done, so it is shown by hand. If one tap reached
    // both buttons, the count would rise by 2 instead of 1.
    drop->gameObject->SetActive(true);
    const int before = SoftImpacts();
    ASSERT_TRUE(player.Tap(kDropButton));
    EXPECT_EQ(SoftImpacts(), before + 1);
    ASSERT_TRUE(player.Tap(kPickButton));
    EXPECT_EQ(SoftImpacts(), before + 2);
}

TEST_F(CranePress, AnEarlyPickGoesAheadStopsTheArmsAndTheyFoldBackToRest) {
    SetForPick();
    // Over the crate's near edge, still more than half a metre from its middle.
    ASSERT_TRUE(RunUntil([&] { return hook->GetDetectedPickable() != nullptr; }, 15));
    // The hook reports the crate before the button counts as ready, and this test needs the tap to
    // fall in that gap, with the arms still moving.
    ASSERT_FALSE(pick->isReady);
    ASSERT_TRUE(arms->IsExtending());
    ASSERT_TRUE(player.Tap(kPickButton));
    EXPECT_TRUE(crane->isPicked);
    EXPECT_FALSE(arms->IsExtending());
    // Read straight after the press and compared exactly once the pick has ended, so even one more
    // frame of extension would show.
    const float middle = arms->movingMiddleArm->LocalPosition().z;
    const float moving = arms->movingArm->LocalPosition().z;
    ASSERT_TRUE(RunUntil([&] { return pickEnds == 1; }, 5));
    EXPECT_EQ(arms->movingMiddleArm->LocalPosition().z, middle) << "the arms stopped at the press";
    EXPECT_EQ(arms->movingArm->LocalPosition().z, moving);
    ASSERT_TRUE(RunUntil([&] { return drop->isReady; }, 15));
    ASSERT_TRUE(player.Tap(kDropButton));
    ASSERT_TRUE(RunUntil([&] { return dropEnds == 1; }, 5));
    EXPECT_FLOAT_EQ(arms->movingMiddleArm->LocalPosition().z, arms->minPosZ1);
    EXPECT_FLOAT_EQ(arms->movingArm->LocalPosition().z, arms->minPosZ);
    // Arms still set to extend would creep out again after folding back, and a second is long
    // enough for that to show.
    run->RunSeconds(1);
    EXPECT_FLOAT_EQ(arms->movingMiddleArm->LocalPosition().z, arms->minPosZ1) << "and stay there";
}

TEST_F(CranePress, ADropBeforeTheDropAreaIsFoundTurnsTheButtonRedAndALaterOneDrops) {
    SetForPick();
    ASSERT_TRUE(RunUntil([&] { return pick->isReady; }, 15));
    ASSERT_TRUE(player.Tap(kPickButton));
    ASSERT_TRUE(RunUntil([&] { return pickEnds == 1; }, 5));
    ASSERT_TRUE(drop->IsGreen());
    // The pick has only just ended and the crane has yet to turn to the truck, so this tap comes
    // too early for a drop. The button was green already, which means green alone does not say
    // that a drop will work.
    ASSERT_EQ(hook->GetDetectedDropArea(), nullptr);
    ASSERT_TRUE(player.Tap(kDropButton));
    EXPECT_FALSE(crane->isDropped);
    EXPECT_FALSE(drop->IsGreen());
    // The refused press must not cancel the move to the truck: the crane carries on until the hook
    // finds the drop area.
    ASSERT_TRUE(RunUntil([&] { return drop->isReady; }, 15));
    EXPECT_TRUE(drop->IsGreen()) << "green again on arrival";
    ASSERT_TRUE(player.Tap(kDropButton));
    EXPECT_TRUE(crane->isDropped);
    ASSERT_TRUE(RunUntil([&] { return dropEnds == 1; }, 5));
    const int before = SoftImpacts();
    ASSERT_TRUE(player.Tap(kDropButton));
    EXPECT_EQ(SoftImpacts(), before + 1) << "after the drop a press only plays the haptic";
    run->RunSeconds(1);
    EXPECT_EQ(dropEnds, 1);
}

TEST_F(CranePress, TheOnScreenCraneButtonPressesToo) {
    SetForPick();
    ASSERT_TRUE(RunUntil([&] { return pick->isReady; }, 15));
    const int before = SoftImpacts();
    // This is the flat button on the canvas, not the cockpit's 3D one, yet it gives the same pick
    // command.
    ASSERT_TRUE(player.Tap("CraneRig/CraneCanvas/CraneButton"));
    EXPECT_TRUE(crane->isPicked);
    EXPECT_EQ(SoftImpacts(), before + 2) << "the button's own haptic and the command's";
    // Checked right after the tap, while the animation is still running.
    EXPECT_TRUE(engine::Tween::IsTweening(cockpit->craneButton.Get()))
        << "its press animation plays";
    ASSERT_TRUE(RunUntil([&] { return pickEnds == 1; }, 5));
}

// Calls the cockpit controller directly, without moving the crane. The steps build on each other,
// so their order matters: switching the components back on returns to Pick shown and Drop hidden,
// and only then is Drop enabled.
TEST_F(CranePress, TheCockpitComesAndGoesWithTheCranesControls) {
    cockpit->EnableCraneComponents(false);
    EXPECT_FALSE(cockpit->craneCorpit->ActiveSelf());
    EXPECT_FALSE(cockpit->buttonControls->ActiveSelf());
    cockpit->EnableCraneComponents(true);
    EXPECT_TRUE(cockpit->craneCorpit->ActiveSelf());
    EXPECT_TRUE(pick->gameObject->ActiveSelf());
    EXPECT_FALSE(pick->IsGreen());
    EXPECT_FALSE(drop->gameObject->ActiveSelf()) << "Drop shows once the pick is done";
    cockpit->EnableDropButton(true);
    EXPECT_FALSE(pick->gameObject->ActiveSelf());
    EXPECT_TRUE(drop->gameObject->ActiveSelf());
    EXPECT_TRUE(drop->IsGreen());
    // Passing false does not hide Drop; it stays on show and only loses its green.
    cockpit->EnableDropButton(false);
    EXPECT_TRUE(drop->gameObject->ActiveSelf());
    EXPECT_FALSE(drop->IsGreen());
}

}  // namespace
