// The touch-to-mouse simulation switch leaves the UI alone: touches and the mouse press
// buttons with the switch on or off.
#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace {

using engine::PointerKind;
using uitest::kCenter;

// Queues pointers of either kind on the fixture's engine, steps a frame, and reads the counters
// that the buttons' click listeners raise.
class PointerKinds : public uitest::UiTest {};

TEST_F(PointerKinds, ButtonsClickForTouchesAndTheMouseWhateverTheSwitch) {
    int clicks = 0;
    MakeButton("Play", {0, 0}, {300, 120}, &clicks);
    for (bool simulate : {true, false}) {
        for (PointerKind kind : {PointerKind::Touch, PointerKind::Mouse}) {
            SCOPED_TRACE(::testing::Message() << "switch " << (simulate ? "on" : "off") << ", "
                                              << (kind == PointerKind::Mouse ? "mouse" : "touch"));
            engine.input.simulateMouseWithTouches = simulate;
            // The button and its counter outlive a round, so the count restarts for each of the
            // four combinations and a tap handled twice would show as 2.
            clicks = 0;
            engine.input.QueueTap(kCenter, 0, kind);
            engine.Step(1);
            EXPECT_EQ(clicks, 1);
        }
    }
}

TEST_F(PointerKinds, ASecondFingerStillPressesWithTheSwitchOff) {
    engine.input.simulateMouseWithTouches = false;
    int gas = 0, pause = 0;
    MakeButton("Gas", {300, -600}, {200, 200}, &gas);
    MakeButton("Pause", {0, 0}, {200, 200}, &pause);
    // Finger 0 stays down inside Gas, centred at (840, 360), so the later tap uses id 1.
    engine.input.QueuePointerDown(0, kCenter + glm::vec2(300, -600));  // gas held
    engine.Step(1);
    Tap(kCenter, 1);
    EXPECT_EQ(pause, 1);
    EXPECT_EQ(gas, 0) << "still held";
}

}  // namespace
