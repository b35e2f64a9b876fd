// Pointer and key state as components see it during one frame.
#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace {

// Records what the primary pointer looked like in each Update.
class PointerProbe : public engine::Behaviour {
  public:
    // Snapshot of one Update. Keeping one entry per frame lets the tests check in which frame a
    // press or release was reported.
    struct Seen {
        bool down, held, up;
        int count;
    };
    std::vector<Seen> frames;
    void Update() override {
        const engine::Input& input = GetEngine().input;
        frames.push_back({input.GetMouseButtonDown(0), input.GetMouseButton(0),
                          input.GetMouseButtonUp(0), input.PointerCount()});
    }
};

class Pointers : public cqtest::EngineTest {
  public:
    // The base class is built before this initialiser runs, so the engine that Make needs already
    // exists.
    PointerProbe* probe = Make("Probe")->AddComponent<PointerProbe>();
};

TEST_F(Pointers, PressHoldReleaseAcrossFrames) {
    // Runs the probe's first frame, then drops its entry, so that frames[0] below is the frame of
    // the press.
    engine.Step();  // Start
    probe->frames.clear();
    engine.input.QueuePointerDown(0, {100, 200});
    engine.Step();
    engine.input.QueuePointerMove(0, {110, 200});
    engine.Step();
    engine.input.QueuePointerUp(0, {120, 200});
    engine.Step();
    engine.Step();
    // One entry per step: press, move, release and an empty frame.
    ASSERT_EQ(probe->frames.size(), 4u);
    EXPECT_TRUE(probe->frames[0].down && probe->frames[0].held);
    EXPECT_TRUE(!probe->frames[1].down && probe->frames[1].held);
    EXPECT_TRUE(probe->frames[2].up && !probe->frames[2].held);
    EXPECT_EQ(probe->frames[3].count, 0) << "a released pointer is gone the frame after";
    // The last position stays readable after the pointer itself has gone.
    EXPECT_EQ(engine.input.MousePosition(), glm::vec2(120, 200));
}

// Press and release arrive in the same frame and must both be reported in it. Keeping only the
// final state would lose the tap.
TEST_F(Pointers, ATapWithinOneFrameStillClicks) {
    engine.Step();
    probe->frames.clear();
    engine.input.QueueTap({5, 5});
    engine.Step();
    ASSERT_EQ(probe->frames.size(), 1u);
    EXPECT_TRUE(probe->frames[0].down);
    EXPECT_TRUE(probe->frames[0].up);
}

TEST_F(Pointers, SeveralPointersAtOnceKeepTheFirstAsPrimary) {
    engine.input.QueuePointerDown(3, {10, 10});  // gas pedal held
    engine.Step();
    engine.input.QueuePointerDown(7, {500, 300});  // steering
    // Queued in the same frame as the press: the pointer's delta is 520 - 500 = 20, while its
    // press position stays at 500.
    engine.input.QueuePointerMove(7, {520, 300});
    engine.Step();
    EXPECT_EQ(engine.input.PointerCount(), 2);
    EXPECT_EQ(engine.input.Primary()->id, 3);
    const engine::Pointer* steer = engine.input.FindPointer(7);
    ASSERT_NE(steer, nullptr);
    EXPECT_EQ(steer->delta, glm::vec2(20, 0));
    EXPECT_EQ(steer->pressPosition, glm::vec2(500, 300));
    engine.input.QueuePointerUp(3, {10, 10});
    // A released pointer is still present in the frame of its release, so it takes a second step
    // before pointer 7 is the first one left.
    engine.Step(2);
    EXPECT_EQ(engine.input.Primary()->id, 7) << "the remaining finger becomes primary";
}

TEST_F(Pointers, KeysGoDownAndUpOnce) {
    engine.input.QueueKey(engine::Key::Space, true);
    engine.Step();
    EXPECT_TRUE(engine.input.GetKeyDown(engine::Key::Space));
    // In the second frame the key is still held but no longer newly pressed, which separates
    // GetKey from GetKeyDown.
    engine.Step();
    EXPECT_TRUE(engine.input.GetKey(engine::Key::Space));
    EXPECT_FALSE(engine.input.GetKeyDown(engine::Key::Space));
    engine.input.QueueKey(engine::Key::Space, false);
    engine.Step();
    EXPECT_TRUE(engine.input.GetKeyUp(engine::Key::Space));
}

}  // namespace
