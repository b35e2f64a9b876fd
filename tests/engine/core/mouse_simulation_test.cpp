// The touch-to-mouse simulation switch: the mouse-style queries follow the mouse always and
// touches only while the switch is on; the pointer list keeps every pointer either way.
#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace {

using engine::PointerKind;

// Drives the engine's input with queued pointer events and reads back the mouse-style queries.
// Events are queued, a Step applies them, and then the button, position and pointer list are
// checked, so a query made before the Step would still show the earlier frame. The table test
// builds its own engine for each case, so no pointer or last position leaks between cases; the
// other tests use the fixture's engine.
class MouseSimulation : public cqtest::EngineTest {};

TEST_F(MouseSimulation, MouseQueriesFollowTouchesOnlyWhileSwitchedOn) {
    struct Case {
        bool simulate;
        PointerKind kind;
        bool seenAsMouse;
    };
    const Case cases[] = {
        {true, PointerKind::Touch, true},
        {true, PointerKind::Mouse, true},
        {false, PointerKind::Touch, false},
        {false, PointerKind::Mouse, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "switch " << (c.simulate ? "on" : "off") << ", "
                                          << (c.kind == PointerKind::Mouse ? "mouse" : "touch"));
        engine::Engine run;
        engine::Input& input = run.input;
        input.simulateMouseWithTouches = c.simulate;
        input.QueuePointerDown(0, {100, 200}, c.kind);
        run.Step();
        EXPECT_EQ(input.PointerCount(), 1) << "a pointer either way";
        EXPECT_EQ(input.GetMouseButtonDown(0), c.seenAsMouse);
        EXPECT_EQ(input.GetMouseButton(0), c.seenAsMouse);
        // The position starts at zero and stays there while the switch hides the touch, even
        // though the pointer itself is listed.
        EXPECT_EQ(input.MousePosition(), c.seenAsMouse ? glm::vec2(100, 200) : glm::vec2(0));
        input.QueuePointerMove(0, {150, 250});
        run.Step();
        EXPECT_FALSE(input.GetMouseButtonDown(0));
        EXPECT_EQ(input.GetMouseButton(0), c.seenAsMouse);
        input.QueuePointerUp(0, {160, 260});
        run.Step();
        EXPECT_EQ(input.GetMouseButtonUp(0), c.seenAsMouse);
        EXPECT_FALSE(input.GetMouseButton(0));
        // One more step after the release, with no pointer down: the position must hold at the
        // release point instead of returning to zero.
        run.Step();
        EXPECT_EQ(input.MousePosition(), c.seenAsMouse ? glm::vec2(160, 260) : glm::vec2(0))
            << "the last place the mouse was seen";
    }
}

TEST_F(MouseSimulation, WithTheSwitchOffTheMouseIsFollowedPastAnEarlierTouch) {
    engine.input.simulateMouseWithTouches = false;
    engine.input.QueuePointerDown(0, {10, 10});  // a finger holding the gas
    engine.Step();
    EXPECT_FALSE(engine.input.GetMouseButton(0));
    ASSERT_NE(engine.input.Primary(), nullptr) << "still a pointer";
    EXPECT_EQ(engine.input.Primary()->kind, PointerKind::Touch);

    engine.input.QueuePointerDown(1, {500, 600}, PointerKind::Mouse);
    engine.Step();
    EXPECT_TRUE(engine.input.GetMouseButtonDown(0));
    EXPECT_EQ(engine.input.MousePosition(), glm::vec2(500, 600));
    EXPECT_EQ(engine.input.Primary()->id, 0) << "the primary pointer is still the finger";

    // Switched on mid-press: the earliest pointer, the finger, drives the queries again.
    engine.input.simulateMouseWithTouches = true;
    // There is no Step since the switch changed, so the queries must consult the switch when
    // called. The finger from the first step was never released, hence the button still reads as
    // held.
    EXPECT_EQ(engine.input.MousePosition(), glm::vec2(10, 10));
    EXPECT_TRUE(engine.input.GetMouseButton(0));
}

TEST_F(MouseSimulation, InjectedPointersAreTouchesUnlessTheySayOtherwise) {
    // Without further arguments a tap uses id 0 and counts as a touch; the second tap needs its
    // own id to be listed separately.
    engine.input.QueueTap({1, 2});
    engine.input.QueueTap({3, 4}, 1, PointerKind::Mouse);
    engine.Step();
    ASSERT_EQ(engine.input.PointerCount(), 2);
    EXPECT_EQ(engine.input.FindPointer(0)->kind, PointerKind::Touch);
    EXPECT_EQ(engine.input.FindPointer(1)->kind, PointerKind::Mouse);
}

}  // namespace
