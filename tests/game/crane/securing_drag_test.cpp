// Tying the crate down by hand: a rope end dragged with a finger onto a free anchor snaps on
// and is attached (anchor taken, ring and circle shrink away, the attach effect, sound and
// haptic); released off target or over a taken anchor it springs back to where it started.
// The ring follows the rope end on screen, its tint tells whether it reaches, two fingers
// drag two rope ends at once, and no anchor ever holds two rope ends.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "support/allocation/allocation_counter.h"
#include "tests/game/crane/securing_fixture.h"

namespace {

using securingtest::kLeftAnchors;
using securingtest::kLeftEnds;
using securingtest::SecuringTest;

const std::string kEnd1 = std::string(kLeftEnds) + "RopeEnd1";
const std::string kEnd2 = std::string(kLeftEnds) + "RopeEnd2";
const std::string kEnd3 = std::string(kLeftEnds) + "RopeEnd3";
// The crate's body hangs under the truck's holder only after Secure() has set it down, so look
// anchors up by these paths after that call, not before.
const std::string kFront = std::string(kLeftAnchors) + "HookLeftFront";
const std::string kMiddle = std::string(kLeftAnchors) + "HookLeftMiddle";
const std::string kBack = std::string(kLeftAnchors) + "HookLeftBack";
constexpr glm::vec2 kEmptySky{540, 2200};  // high over the truck: nothing there

class SecuringDrag : public SecuringTest {
  public:
    // Counts over the whole recorded request list, not since the last call, so a test that expects
    // 1 must have tied only one end. Requests with other presets are skipped.
    int SuccessHaptics() const {
        int count = 0;
        for (const auto& request : sdk.haptics->requests)
            count += request.preset == engine::sdk::HapticPreset::Success ? 1 : 0;
        return count;
    }
    // Projects the end's own position and drops the depth. The result is in the same pixels as
    // queued pointer positions, so it can be compared with a finger or used as one. It does not
    // check that a finger there would hit the end; TouchPoint does that.
    glm::vec2 ScreenPointOf(const game::Rope& end) {
        const glm::vec3 at =
            engine::Camera::Main(*run)->WorldToScreenPoint(end.transform->Position());
        return {at.x, at.y};
    }
    // Drops z so that the ring's canvas position can be compared directly with screen pixels.
    static glm::vec2 Flat(glm::vec3 v) { return {v.x, v.y}; }
};

TEST_F(SecuringDrag, ARopeEndDroppedOnAFreeAnchorSnapsOnAndIsAttached) {
    ASSERT_TRUE(Secure());
    game::Rope* end = End(kEnd1);
    game::Hook* anchor = Anchor(kFront);
    // End() and Anchor() only record a failure and return null when the path or component is not
    // there, so the test has to stop here before it dereferences them.
    ASSERT_TRUE(end && anchor);
    EXPECT_TRUE(anchor->circle->gameObject->ActiveInHierarchy()) << "the left side is offered";
    EXPECT_TRUE(end->ringInCanvas->gameObject->ActiveInHierarchy());
    // True here means that the drag was played, not that the end attached: dragging onto a taken
    // anchor returns true as well. The attachment therefore needs its own checks below.
    ASSERT_TRUE(DragOnto(kEnd1, kFront));
    EXPECT_TRUE(end->isAttached);
    EXPECT_FALSE(anchor->isEmpty);
    // Being a child of the anchor is what carries the tied end along with the crate; the position
    // check then shows that it sits at the hook location and not merely somewhere under the
    // anchor.
    EXPECT_EQ(end->transform->Parent(), anchor->transform);
    EXPECT_LT(glm::distance(end->transform->Position(), anchor->hookLocation->Position()), 1e-3f);
    EXPECT_FALSE(end->IsEnabled()) << "an attached end takes no further steps";
    EXPECT_FALSE(end->dragHandle->IsEnabled());
    EXPECT_FALSE(end->GetComponent<engine::Collider>()->IsEnabled());
    EXPECT_TRUE(end->rope->tearingEnabled);
    // DragOnto has already waited 0.3 s for the snap; this second wait lets the ring and the
    // circle finish shrinking before their scales are read.
    run->RunSeconds(0.3f);
    EXPECT_NEAR(anchor->circle->transform->LocalScale().x, 0, 1e-4f);
    EXPECT_NEAR(end->ringInCanvas->transform->LocalScale().x, 0, 1e-4f);
    EXPECT_EQ(Attached(), 1) << "what the truck counts";
    EXPECT_EQ(Spawned("RopeConnectEffect"), 1);
    EXPECT_EQ(SuccessHaptics(), 1);
}

// Where each release ends: on the anchor, or back at the start.
struct ReleaseCase {
    const char* name;
    // May be empty: a case built with nullptr has nothing to prepare, and the test body checks for
    // that before calling.
    std::function<void(SecuringTest&)> before;   // what happened first
    // A function and not a point, because the parameters are built before any yard is loaded,
    // while a circle's screen position exists only once Secure() has placed the crate and the
    // camera.
    std::function<glm::vec2(SecuringTest&)> to;  // where the finger lets go
    bool attached;
};

class Release : public SecuringDrag, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(Release, EndsOnTheAnchorOrBackWhereItStarted) {
    const ReleaseCase& c = GetParam();
    ASSERT_TRUE(Secure());
    if (c.before)
        c.before(*this);
    game::Rope* end = End(kEnd1);
    const glm::vec3 start = end->_startPos;
    EXPECT_LT(glm::distance(start, end->transform->Position()), 1e-4f);
    // Taken after the preparation so that only this release is measured. In the taken anchor case
    // End 2 is already tied, so the count is 1 before and must still be 1 after.
    const int attachedBefore = Attached();
    ASSERT_TRUE(DragTo(kEnd1, c.to(*this)));
    EXPECT_EQ(end->isAttached, c.attached);
    EXPECT_EQ(Attached(), attachedBefore + (c.attached ? 1 : 0));
    if (!c.attached) {
        EXPECT_LT(glm::distance(end->transform->Position(), start), 1e-3f) << "sprung back";
        EXPECT_TRUE(end->IsEnabled());
        EXPECT_FALSE(end->dragHandle->IsEnabled());
        EXPECT_FALSE(end->isHit) << "back at the start it reaches nothing";
        // The middle anchor is free in every case, whereas the front one may be held by End 2 from
        // the preparation.
        EXPECT_TRUE(DragOnto(kEnd1, kMiddle)) << "and it can be dragged again";
        EXPECT_TRUE(end->isAttached);
    }
}

// The two reach cases bracket the limit without pinning it: 70 pixels sideways from the circle's
// centre still attaches, 130 pixels above it does not. The last argument names each test after its
// case, so names must be unique and hold only characters that gtest accepts.
INSTANTIATE_TEST_SUITE_P(
    Drops, Release,
    ::testing::Values(
        ReleaseCase{"OntoAFreeAnchor", nullptr,
                    [](SecuringTest& t) { return t.CirclePoint(kFront); }, true},
        ReleaseCase{"JustWithinReach", nullptr,
                    [](SecuringTest& t) { return t.CirclePoint(kFront) + glm::vec2(70, 0); }, true},
        ReleaseCase{"JustOutOfReach", nullptr,
                    [](SecuringTest& t) { return t.CirclePoint(kFront) + glm::vec2(0, 130); },
                    false},
        ReleaseCase{"OffTarget", nullptr, [](SecuringTest&) { return kEmptySky; }, false},
        ReleaseCase{"OntoATakenAnchor",
                    [](SecuringTest& t) { EXPECT_TRUE(t.DragOnto(kEnd2, kFront)); },
                    [](SecuringTest& t) { return t.CirclePoint(kFront); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct TintCase {
    const char* name;
    float restLength;  // m of rope: from 10 m a rope end in reach shows red, still attachable
    glm::vec4 inReach;
};

class Tint : public SecuringDrag, public ::testing::WithParamInterface<TintCase> {};

TEST_P(Tint, TheRingFollowsTheRopeEndOnScreenAndItsTintTellsTheReach) {
    const TintCase& c = GetParam();
    ASSERT_TRUE(Secure());
    game::Rope* end = End(kEnd1);
    game::Hook* anchor = Anchor(kFront);
    ASSERT_TRUE(end->rope->SetRestLength(c.restLength));
    // Both points are read while the end still rests at its start; TouchPoint would give another
    // place once the finger has moved it.
    const glm::vec2 from = TouchPoint(kEnd1), over = CirclePoint(kFront);
    // Screen y grows upwards, so the negative offset leads down.
    const glm::vec2 aside = from + glm::vec2(0, -350);  // below the truck, away from the load
    run->input.QueuePointerDown(0, from);
    // The press gets a frame of its own at the touch point, so the end is taken before the finger
    // moves off.
    run->Step();
    run->input.QueuePointerMove(0, aside);
    run->Step(3);
    EXPECT_TRUE(end->IsHeld());
    EXPECT_LT(glm::distance(Flat(end->ringInCanvas->transform->Position()), ScreenPointOf(*end)),
              1.0f)
        << "the ring sits over the rope end";
    EXPECT_FALSE(end->isHit);
    EXPECT_EQ(end->ringInCanvas->color, game::Rope::kOutOfReach);
    run->input.QueuePointerMove(0, over);
    run->Step(3);
    EXPECT_TRUE(end->isHit);
    EXPECT_EQ(end->ringInCanvas->color, c.inReach);
    // The ring and the anchor's circle must carry the same tint, and both must lose it when the
    // finger moves away without letting go.
    EXPECT_EQ(anchor->circle->color, c.inReach);
    run->input.QueuePointerMove(0, aside);
    run->Step(3);
    EXPECT_FALSE(end->isHit);
    EXPECT_EQ(end->ringInCanvas->color, game::Rope::kOutOfReach);
    EXPECT_EQ(anchor->circle->color, game::Rope::kOutOfReach) << "left behind: white again";
    run->input.QueuePointerMove(0, over);
    run->Step(3);
    run->input.QueuePointerUp(0, over);
    run->RunSeconds(0.3f);
    EXPECT_TRUE(end->isAttached) << "attachable whatever the rope's length";
}

// The lengths lie on either side of the 10 m limit: 1.6 m gives the normal reach tint, 12 m the
// taut one, and both must attach.
INSTANTIATE_TEST_SUITE_P(RopeLengths, Tint,
                         ::testing::Values(TintCase{"Short", 1.6f, game::Rope::kInReach},
                                           TintCase{"Long", 12.0f, game::Rope::kInReachTaut}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SecuringDrag, TwoFingersDragTwoRopeEndsAtOnce) {
    ASSERT_TRUE(Secure());
    game::Rope* one = End(kEnd1);
    game::Rope* three = End(kEnd3);
    TwoFingers(kEnd1, CirclePoint(kFront), kEnd3, CirclePoint(kBack));
    EXPECT_TRUE(one->isAttached);
    EXPECT_TRUE(three->isAttached);
    // Checking each parent, and not just the count, shows that the two drags were not swapped
    // between the fingers.
    EXPECT_EQ(one->transform->Parent(), Anchor(kFront)->transform);
    EXPECT_EQ(three->transform->Parent(), Anchor(kBack)->transform);
    EXPECT_EQ(Attached(), 2);
}

TEST_F(SecuringDrag, TwoRopeEndsLetGoOverOneAnchorTogetherEndWithOneOnIt) {
    ASSERT_TRUE(Secure());
    game::Rope* first = End(kEnd1);
    game::Rope* second = End(kEnd2);
    // Both releases are queued before the same step, so the second must see the anchor taken by
    // the first within that frame.
    TwoFingers(kEnd1, CirclePoint(kMiddle), kEnd2, CirclePoint(kMiddle));
    EXPECT_EQ(Attached(), 1) << "the anchor is taken by the first release";
    // Exactly one end is tied, but which one is left open; the loser is picked out below and must
    // be back at its start.
    EXPECT_NE(first->isAttached, second->isAttached);
    game::Rope* back = first->isAttached ? second : first;
    EXPECT_LT(glm::distance(back->transform->Position(), back->_startPos), 1e-3f);
    EXPECT_NE(back->transform->Parent(), Anchor(kMiddle)->transform);
}

TEST_F(SecuringDrag, ATakenAnchorStaysTakenWhenAnotherEndPassesOverItAndAway) {
    ASSERT_TRUE(Secure());
    game::Rope* two = End(kEnd2);
    game::Rope* three = End(kEnd3);
    ASSERT_TRUE(DragOnto(kEnd1, kFront));
    // End 2 goes over the taken anchor, then away from it, then lets go far off.
    const glm::vec2 from = TouchPoint(kEnd2);
    // Played by hand because DragTo lets go at its one target and cannot pass over the anchor on
    // the way.
    run->input.QueuePointerDown(0, from);
    run->Step();
    run->input.QueuePointerMove(0, CirclePoint(kFront));
    run->Step(4);
    EXPECT_FALSE(two->isHit) << "a taken anchor is not in reach";
    run->input.QueuePointerMove(0, kEmptySky);
    run->Step(4);
    run->input.QueuePointerUp(0, kEmptySky);
    run->RunSeconds(0.3f);
    EXPECT_FALSE(Anchor(kFront)->isEmpty);
    ASSERT_TRUE(DragOnto(kEnd3, kFront));
    EXPECT_FALSE(three->isAttached) << "nothing freed the anchor";
    // Still only End 1: neither End 2's pass nor End 3's drop added an attachment.
    EXPECT_EQ(Attached(), 1);
}

TEST_F(SecuringDrag, FingersOnNothingOrOnARopeEndNotOfferedMoveNothing) {
    ASSERT_TRUE(Secure());
    const std::string right = std::string(securingtest::kRightEnds) + "RopeEnd1";
    game::Rope* hidden = End(right);
    const glm::vec3 hiddenAt = hidden->transform->Position();
    // Capturing starts after Secure(), so messages from loading the yard do not count.
    engine::LogCapture log;
    // A finger on the empty sky, and one where the right side's rope end would be taken.
    const glm::vec3 onHidden = engine::Camera::Main(*run)->WorldToScreenPoint(hiddenAt);
    // Each point gets a full press, drag and release, so the second finger starts with nothing
    // held over from the first.
    for (glm::vec2 at : {kEmptySky, glm::vec2(onHidden)}) {
        run->input.QueuePointerDown(0, at);
        run->Step();
        run->input.QueuePointerMove(0, at + glm::vec2(200, -300));
        run->Step(5);
        run->input.QueuePointerUp(0, at + glm::vec2(200, -300));
        run->RunSeconds(0.3f);
    }
    for (const engine::Ref<game::Rope>& end : truck->allRopeHooks) {
        EXPECT_FALSE(end->IsHeld()) << end->gameObject->Path();
        EXPECT_FALSE(end->dragHandle->IsEnabled()) << end->gameObject->Path();
        EXPECT_LT(glm::distance(end->transform->Position(), end->_startPos), 1e-4f)
            << end->gameObject->Path();
    }
    EXPECT_EQ(Attached(), 0);
    EXPECT_FALSE(log.ContainsError("Rope"));
}

TEST_F(SecuringDrag, ARopeEndCaughtWhileSpringingBackFollowsTheFingerAgain) {
    ASSERT_TRUE(Secure());
    game::Rope* end = End(kEnd1);
    cqtest::Player player(*run);
    // Uses the player directly because DragTo would wait 0.3 s after the release, and the end
    // would be home before it could be caught.
    ASSERT_TRUE(player.Drag(kEnd1, kEmptySky));
    run->Step(8);  // near the end of its way back, where it slows down
    // Guards the setup: an end already at its start would make this an ordinary drag.
    ASSERT_GT(glm::distance(end->transform->Position(), end->_startPos), 0.05f);
    const glm::vec2 caught = ScreenPointOf(*end);
    run->input.QueuePointerDown(0, caught);
    run->Step();
    ASSERT_TRUE(end->IsHeld());
    const glm::vec2 over = CirclePoint(kBack);
    for (int i = 1; i <= 10; ++i) {
        // Moves a tenth of the way each frame, from the catching point at 0 to the circle at i =
        // 10, so the end can be compared with the finger at every step.
        const glm::vec2 finger = caught + (over - caught) * (float(i) / 10);
        run->input.QueuePointerMove(0, finger);
        run->Step();
        EXPECT_LT(glm::distance(ScreenPointOf(*end), finger), 2.0f)
            << "frame " << i << ": the finger has it, not the spring back";
    }
    // The finger rests as long as a spring back is given elsewhere; a move still running would
    // pull the end off the circle in this time.
    run->RunSeconds(0.3f);
    EXPECT_LT(glm::distance(ScreenPointOf(*end), over), 2.0f);
    run->input.QueuePointerUp(0, over);
    run->RunSeconds(0.3f);
    EXPECT_TRUE(end->isAttached);
    EXPECT_EQ(end->transform->Parent(), Anchor(kBack)->transform);
}

TEST_F(SecuringDrag, ADraggedRopeEndAndItsRopeAllocateNothingPerFrame) {
    ASSERT_TRUE(Secure());
    const glm::vec2 from = TouchPoint(kEnd1), to = CirclePoint(kBack);
    run->input.QueuePointerDown(0, from);
    run->Step();
    auto sweep = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            // One round trip takes 40 frames: i = 10 is halfway out, i = 20 is at the back anchor,
            // i = 30 is halfway home. The 80 warm frames are two trips and the 120 counted ones
            // three, so both sweeps cover the same path.
            const float t = float(i % 40) / 40.0f;  // back and forth over the anchors
            run->input.QueuePointerMove(0, from + (to - from) * (t < 0.5f ? 2 * t : 2 - 2 * t));
            run->Step();
        }
    };
    sweep(80);  // warm: storage for the anchors grown, the circles tinted once
    cqtest::CountAllocations count;
    sweep(120);
    EXPECT_EQ(count.Count(), 0);
    // Without this a drag that had been dropped early would also count zero allocations and pass.
    EXPECT_TRUE(End(kEnd1)->IsHeld());
}

}  // namespace
