// The classic list's steady frames: a finger dragging the shipped list up and down, then
// letting it glide and settle, allocates nothing once warm.
#include <gtest/gtest.h>

#include "support/allocation/allocation_counter.h"
#include "tests/game/modes/mode_selection_fixture.h"

namespace {

using modestest::ModeSelectionTest;

TEST_F(ModeSelectionTest, ScrollingTheListAllocatesNothing) {
    StoreProgress(5);
    Open();
    screen->OpenClassicLevel();
    auto drag = [&](int frames, int from) {
        for (int i = from; i < from + frames; ++i) {
            const int phase = i % 80;
            const float offset = static_cast<float>(phase < 40 ? phase : 80 - phase) * 12;
            engine.input.QueuePointerMove(0, {540, 900 + offset});
            engine.Step();
        }
    };
    auto* content = engine.Find("Canvas/ModeSelection/Screen/ClassicLevels/MissionScroll/Content")
                        ->GetComponent<engine::RectTransform>();
    const float before = content->AnchoredPosition().y;
    engine.input.QueuePointerDown(0, {540, 900});
    engine.Step();
    drag(20, 0);
    EXPECT_GT(content->AnchoredPosition().y, before + 100) << "the finger moves the list";
    drag(140, 20);  // warm: every buffer at its size
    long allocations = 0;
    {
        cqtest::CountAllocations count;
        drag(160, 0);
        allocations = count.Count();
    }
    EXPECT_EQ(allocations, 0) << "dragging the list";
    engine.input.QueuePointerUp(0, {540, 900});
    engine.Step(120);  // released: glides, springs back at the end, settles
    engine.input.QueuePointerDown(0, {540, 900});
    engine.Step();
    drag(160, 0);
    {
        cqtest::CountAllocations count;
        drag(80, 0);
        engine.input.QueuePointerUp(0, {540, 900});
        engine.Step(120);
        allocations = count.Count();
    }
    EXPECT_EQ(allocations, 0) << "letting the list go";
}

}  // namespace
