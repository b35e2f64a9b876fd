// Sequences: steps one after another, joined steps, intervals and callbacks.
#include "engine/tween/tween_sequence.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/tween/tween_runner.h"
#include "support/engine_fixture.h"

namespace engine {
namespace {

// Drives sequences through the engine's frame loop and reads the moved objects between steps. The
// fixture adds the TweenRunner module, so engine.Step() is what carries a sequence forward. Time
// is counted in frames, 60 to the second, which ties a check to a known point on the sequence's
// timeline.
class TweenSequenceTest : public cqtest::EngineTest {
  protected:
    TweenSequenceTest() { engine.AddModule<TweenRunner>(); }
};

TEST_F(TweenSequenceTest, StepsRunInOrderEachFromWhereTheLastLeft) {
    Transform* icon = Make("icon")->transform;
    icon->SetLocalScale(glm::vec3(1));
    Transform* light = Make("light")->transform;
    int ends = 0;
    TweenSequence sequence(engine);
    sequence.Append(Tween::PunchScale(icon, glm::vec3(0.2f), 0.25f, 1, 1).SetEase(Ease::Linear))
        .Append(Tween::Scale(icon, 3.0f, 0.25f).SetEase(Ease::Linear))
        .Join(Tween::LocalMove(light, glm::vec3(0, 1, 0), 0.25f).SetEase(Ease::Linear))
        .AppendInterval(0.5f)
        .AppendCallback([&] { ++ends; });
    // The joined move shares the scale's quarter second and adds nothing: 0.25 + 0.25 + 0.5 = 1.0.
    EXPECT_FLOAT_EQ(sequence.Duration(), 1.0f);
    engine.Step(15);  // 0.25 s: the punch is over, the scale not begun
    EXPECT_NEAR(icon->LocalScale().x, 1, 1e-3f);
    EXPECT_EQ(light->LocalPosition().y, 0);
    engine.Step(8);  // mid second step: scale and joined move together
    EXPECT_GT(icon->LocalScale().x, 1.5f);
    EXPECT_GT(light->LocalPosition().y, 0.3f);
    // Now 43 frames in, about 0.72 s: both tweens ended at 0.5 s and the interval is still
    // running, so the callback must wait.
    engine.Step(20);
    EXPECT_NEAR(icon->LocalScale().x, 3, 1e-4f);
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(sequence.IsAlive());
    engine.Step(20);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(sequence.IsAlive());
}

TEST_F(TweenSequenceTest, KillStopsEveryStep) {
    Transform* t = Make("t")->transform;
    int calls = 0;
    TweenSequence sequence(engine);
    sequence.Append(Tween::LocalMove(t, glm::vec3(1), 1)).AppendCallback([&] { ++calls; });
    engine.Step(10);
    sequence.Kill();
    // Two seconds is well past the one-second move, so a callback that survived the kill would
    // have run by now.
    engine.Step(120);
    EXPECT_EQ(calls, 0);
    EXPECT_LT(t->LocalPosition().x, 1);
}

TEST_F(TweenSequenceTest, NothingCanFollowAnEndlessStep) {
    LogCapture log;
    TweenSequence sequence(engine);
    sequence.Append(Tween::Float(engine, 0, 1, 1, [](float) {}).SetLoops(kInfiniteLoops))
        .Append(Tween::Float(engine, 0, 1, 1, [](float) {}));
    EXPECT_TRUE(log.ContainsError("endless"));
}

}  // namespace
}  // namespace engine
