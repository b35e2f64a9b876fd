// Presses as fixed-step code sees them: whatever the frame rate against the 50 Hz steps,
// a press or release reaches FixedUpdate exactly once, in the first step after it.
#include <gtest/gtest.h>

#include <vector>

#include "support/engine_fixture.h"

namespace {

using engine::Key;

// Counts what each FixedUpdate (and each Update) is told.
class StepProbe : public engine::Behaviour {
  public:
    int steps = 0;
    int downs = 0;
    int ups = 0;
    int keyDowns = 0;
    int keyUps = 0;
    int heldSteps = 0;
    int frameDowns = 0;
    void FixedUpdate() override {
        const engine::Input& input = GetEngine().input;
        ++steps;
        downs += input.GetMouseButtonDown(0) ? 1 : 0;
        ups += input.GetMouseButtonUp(0) ? 1 : 0;
        heldSteps += input.GetMouseButton(0) ? 1 : 0;
        keyDowns += input.GetKeyDown(Key::Space) ? 1 : 0;
        keyUps += input.GetKeyUp(Key::Space) ? 1 : 0;
    }
    void Clear() { steps = downs = ups = keyDowns = keyUps = heldSteps = frameDowns = 0; }
    void Update() override { frameDowns += GetEngine().input.GetMouseButtonDown(0) ? 1 : 0; }
};

class FixedStepInput : public cqtest::EngineTest {
  public:
    StepProbe* probe = Make("Probe")->AddComponent<StepProbe>();
    FixedStepInput() { engine.Step(); }  // Start

    // Runs frames of FRAMETIME until at least one fixed step has run.
    void RunUntilAStep(float frameTime) {
        const int before = probe->steps;
        while (probe->steps == before)
            engine.Frame(frameTime);
    }
    // Leaves under a millisecond in the step accumulator.
    void JustAfterAStep() { RunUntilAStep(0.001f); }
};

TEST_F(FixedStepInput, EveryTapReachesFixedUpdateOnceAtAnyFrameRate) {
    struct Case {
        const char* name;
        float frameTime;
    };
    const Case cases[] = {
        {"60 fps against 50 steps", 1.0f / 60},
        {"30 fps: two steps in most frames", 1.0f / 30},
        {"144 fps: most frames have no step", 1.0f / 144},
        {"50 fps: one step a frame", 1.0f / 50},
    };
    constexpr int kTaps = 25;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        probe->Clear();
        for (int i = 0; i < kTaps; ++i) {
            // Alternate taps within one frame with presses held over a few frames.
            if (i % 2 == 0) {
                engine.input.QueueTap({100, 100});
                engine.Frame(c.frameTime);
            } else {
                engine.input.QueuePointerDown(0, {100, 100});
                engine.input.QueueKey(Key::Space, true);
                engine.Frame(c.frameTime);
                RunUntilAStep(c.frameTime);
                engine.input.QueuePointerUp(0, {100, 100});
                engine.input.QueueKey(Key::Space, false);
                engine.Frame(c.frameTime);
            }
            RunUntilAStep(c.frameTime);
        }
        EXPECT_EQ(probe->downs, kTaps);
        EXPECT_EQ(probe->ups, kTaps);
        EXPECT_EQ(probe->keyDowns, kTaps / 2);
        EXPECT_EQ(probe->keyUps, kTaps / 2);
        EXPECT_GT(probe->heldSteps, 0) << "a held press reads as held in the steps between";
        EXPECT_EQ(probe->frameDowns, kTaps) << "Update still sees each press in its own frame";
    }
}

TEST_F(FixedStepInput, AFrameWithoutAStepPassesItsPressToTheNextStep) {
    JustAfterAStep();
    probe->Clear();
    engine.input.QueueTap({100, 100});
    engine.Frame(0.005f);
    EXPECT_EQ(probe->steps, 0);
    engine.Frame(0.005f);  // another frame without a step: still not told, not lost
    engine.Frame(0.012f);
    EXPECT_EQ(probe->steps, 1);
    EXPECT_EQ(probe->downs, 1);
    EXPECT_EQ(probe->ups, 1);
    engine.Frame(0.02f);
    EXPECT_EQ(probe->downs, 1) << "told once";
}

TEST_F(FixedStepInput, AFrameWithTwoStepsTellsOnlyTheFirst) {
    JustAfterAStep();
    probe->Clear();
    engine.input.QueuePointerDown(0, {100, 100});
    engine.input.QueueKey(Key::Space, true);
    engine.Frame(0.04f);
    EXPECT_EQ(probe->steps, 2);
    EXPECT_EQ(probe->downs, 1);
    EXPECT_EQ(probe->keyDowns, 1);
    EXPECT_EQ(probe->heldSteps, 2);
    engine.input.QueuePointerUp(0, {100, 100});
    engine.Frame(0.04f);
    EXPECT_EQ(probe->ups, 1);
}

TEST_F(FixedStepInput, APressWhileGameTimeStandsStillWaitsForTheNextStep) {
    engine.time.timeScale = 0;
    probe->Clear();
    engine.input.QueueTap({100, 100});
    engine.Step(5);
    EXPECT_EQ(probe->steps, 0);
    engine.time.timeScale = 1;
    RunUntilAStep(1.0f / 60);
    EXPECT_EQ(probe->downs, 1);
    engine.Step(10);
    EXPECT_EQ(probe->downs, 1);
}

}  // namespace
