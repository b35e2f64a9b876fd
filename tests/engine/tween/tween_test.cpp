// Tweens driven through the engine's frame loop: end values, eases, loops, delays,
// callbacks, kills, destruction of targets, time scale, and refusals of bad arguments.
#include "engine/tween/tween.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/tween_runner.h"
#include "support/allocation/allocation_counter.h"
#include "support/engine_fixture.h"

namespace engine {
namespace {

// Creates tweens through the static Tween functions, advances the engine by frames or seconds,
// then checks the target objects, the captured values and the callback counts. The fixture adds
// TweenRunner, the module that the frame loop needs to advance tweens. Lambdas capture test locals
// by reference, so those locals have to outlive the frames that are run. Many checks step one
// frame past the nominal end, 61 frames for a one-second tween, so that summed frame times cannot
// fall just short of it.
class TweenTest : public cqtest::EngineTest {
  protected:
    TweenTest() { engine.AddModule<TweenRunner>(); }
    Transform* MakeTransform(const char* name = "thing") { return Make(name)->transform; }
    void Seconds(float s) { engine.RunSeconds(s); }
};

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

float AngleBetween(const glm::quat& a, const glm::quat& b) {
    // A quaternion and its negative are the same rotation, hence the abs. The min keeps a dot
    // product that rounds slightly above 1 from turning acos into NaN. The factor 2 is there
    // because the dot product gives the cosine of half the angle.
    return glm::degrees(2 * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

TEST_F(TweenTest, TransformTweensReachTheirEndValues) {
    Transform* parent = MakeTransform("parent");
    // The offset parent tells world moves from local ones: the same end value (1, 2, 3) must leave
    // mover at x = 1 in the world, but localMover at 10 + 1 = 11.
    parent->SetPosition(glm::vec3(10, 0, 0));
    Transform* mover = Make("mover", parent)->transform;
    Transform* localMover = Make("localMover", parent)->transform;
    Transform* spinner = MakeTransform("spinner");
    Transform* turner = MakeTransform("turner");
    Transform* grower = MakeTransform("grower");

    Tween::Move(mover, glm::vec3(1, 2, 3), 0.5f);
    Tween::LocalMove(localMover, glm::vec3(1, 2, 3), 0.5f);
    Tween::Rotate(spinner, glm::vec3(0, 90, 0), 0.5f);
    Tween::LocalRotate(turner, glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0)), 0.5f);
    Tween::Scale(grower, 2.0f, 0.5f);
    Seconds(0.6f);

    ExpectNear(mover->Position(), glm::vec3(1, 2, 3));
    ExpectNear(localMover->Position(), glm::vec3(11, 2, 3));
    // The angles are in degrees and come back through a quaternion, so the tolerance is wider than
    // for positions.
    ExpectNear(spinner->EulerAngles(), glm::vec3(0, 90, 0), 1e-2f);
    EXPECT_LT(AngleBetween(turner->LocalRotation(),
                           glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0))),
              0.05f);
    ExpectNear(grower->LocalScale(), glm::vec3(2));
}

// The default ease (out-quad) and a linear one, half-way through a 1 s tween.
struct EaseCase {
    bool setLinear;
    float halfWay;
};

class TweenEase : public TweenTest, public testing::WithParamInterface<EaseCase> {};

TEST_P(TweenEase, ShapesTheValueOverTime) {
    float value = -1;
    // No ease is set here, so the first table row measures the default one: out-quad at half time
    // gives 1 - 0.5 * 0.5 = 0.75, where linear gives 0.5.
    TweenHandle handle = Tween::Float(engine, 0, 1, 1, [&](float v) { value = v; });
    if (GetParam().setLinear) {
        handle.SetEase(Ease::Linear);
    }
    engine.Step(30);  // 0.5 s
    EXPECT_NEAR(value, GetParam().halfWay, 1e-3f);
    engine.Step(31);
    EXPECT_FLOAT_EQ(value, 1);
}

INSTANTIATE_TEST_SUITE_P(Table, TweenEase,
                         testing::Values(EaseCase{false, 0.75f}, EaseCase{true, 0.5f}));

TEST_F(TweenTest, ShortestRotationAndFullTurns) {
    Transform* shortWay = MakeTransform("short");
    Transform* fullTurn = MakeTransform("full");
    // 350 degrees is 10 degrees the other way: the short way never passes 180.
    Tween::Rotate(shortWay, glm::vec3(0, 350, 0), 1).SetEase(Ease::Linear);
    // FastBeyond360 takes the angle literally, so half-way it stands at 175 degrees. The short way
    // turns 10 degrees backwards and stands at 5.
    Tween::Rotate(fullTurn, glm::vec3(0, 350, 0), 1, RotateMode::FastBeyond360)
        .SetEase(Ease::Linear);
    engine.Step(30);
    EXPECT_LT(AngleBetween(shortWay->Rotation(), glm::quat(1, 0, 0, 0)), 5.1f);
    EXPECT_NEAR(AngleBetween(fullTurn->Rotation(), glm::quat(1, 0, 0, 0)), 175, 0.5f);
    engine.Step(31);
    // Both routes end in the same orientation, since 350 and -10 degrees are equal.
    EXPECT_LT(AngleBetween(shortWay->Rotation(), fullTurn->Rotation()), 0.05f);
}

TEST_F(TweenTest, JumpHopsAndLands) {
    Transform* t = MakeTransform();
    float highest = 0;
    // The height is sampled in OnUpdate because the peak lies mid-flight: a single hop of height 3
    // is at its top when x is half-way, at 2, and is back at 0 on landing.
    Tween::LocalJump(t, glm::vec3(4, 0, 0), 3, 1, 1).SetEase(Ease::Linear).OnUpdate([&] {
        highest = std::max(highest, t->LocalPosition().y);
    });
    engine.Step(30);
    EXPECT_NEAR(t->LocalPosition().x, 2, 1e-3f);
    engine.Step(31);
    EXPECT_NEAR(highest, 3, 0.01f);
    ExpectNear(t->LocalPosition(), glm::vec3(4, 0, 0));
}

TEST_F(TweenTest, PunchSwingsAndReturnsToTheStart) {
    Transform* t = MakeTransform();
    t->SetLocalScale(glm::vec3(1));
    float largest = 1;
    // The punch is an offset from the starting scale: 1 + 0.2 = 1.2 at the peak, then back to 1.
    // The end value alone would not show that anything moved, so the largest scale is recorded.
    Tween::PunchScale(t, glm::vec3(0.2f), 0.25f, 1, 1).SetEase(Ease::Linear).OnUpdate([&] {
        largest = std::max(largest, t->LocalScale().x);
    });
    Seconds(0.3f);
    EXPECT_NEAR(largest, 1.2f, 0.01f);
    ExpectNear(t->LocalScale(), glm::vec3(1));
}

TEST_F(TweenTest, YoyoLoopsGoThereAndBack) {
    Transform* message = MakeTransform();
    message->SetLocalScale(glm::vec3(0));
    int steps = 0;
    bool completed = false;
    Tween::Scale(message, 1.3f, 1)
        .SetEase(Ease::InOutBack)
        .SetLoops(2, LoopType::Yoyo)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { completed = true; });
    // Sixty frames finish the first of two loops. That counts as a step but not as completion,
    // which comes after the return leg at frame 120.
    engine.Step(60);
    EXPECT_NEAR(message->LocalScale().x, 1.3f, 1e-3f);
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(completed);
    engine.Step(60);
    EXPECT_NEAR(message->LocalScale().x, 0, 1e-3f);
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(completed);
}

TEST_F(TweenTest, RestartAndIncrementalLoops) {
    std::vector<float> restart, incremental;
    Tween::Float(engine, 0, 1, 1, [&](float v) { restart.push_back(v); })
        .SetEase(Ease::Linear)
        .SetLoops(3, LoopType::Restart);
    // Incremental starts a loop where the previous one ended, so half-way through the second loop
    // it reads 1 + 0.5 = 1.5 and after three loops 3. Restart goes back to 0 and reads 0.5, then
    // 1.
    Tween::Float(engine, 0, 1, 1, [&](float v) { incremental.push_back(v); })
        .SetEase(Ease::Linear)
        .SetLoops(3, LoopType::Incremental);
    engine.Step(90);  // 1.5 s: in the middle of the second loop
    EXPECT_NEAR(restart.back(), 0.5f, 1e-3f);
    EXPECT_NEAR(incremental.back(), 1.5f, 1e-3f);
    engine.Step(100);
    EXPECT_FLOAT_EQ(restart.back(), 1);
    EXPECT_FLOAT_EQ(incremental.back(), 3);
}

TEST_F(TweenTest, EndlessLoopsRunUntilKilled) {
    int loops = 0;
    TweenHandle h =
        Tween::Float(engine, 0, 1, 0.1f, [](float) {}).SetLoops(kInfiniteLoops).OnStepComplete([&] {
            ++loops;
        });
    // The extra 0.05 s puts the check in the middle of the eleventh loop, so exactly ten are
    // finished whatever the rounding of frame times.
    Seconds(1.05f);
    EXPECT_EQ(loops, 10);
    EXPECT_TRUE(h.IsAlive());
    h.Kill();
    EXPECT_FALSE(h.IsAlive());
}

TEST_F(TweenTest, DelayHoldsTheStartAndTheStartCallback) {
    Transform* t = MakeTransform();
    int starts = 0;
    Tween::LocalMove(t, glm::vec3(5, 0, 0), 1).SetDelay(0.5f).OnStart([&] { ++starts; });
    // Frame 29 is at 0.483 s, just inside the delay, and frame 31 at 0.517 s is just past it.
    // OnStart belongs to the end of the delay, not to the creation of the tween.
    engine.Step(29);
    EXPECT_EQ(t->LocalPosition().x, 0);
    EXPECT_EQ(starts, 0);
    engine.Step(2);
    EXPECT_EQ(starts, 1);
    Seconds(1.1f);
    EXPECT_EQ(starts, 1);
    EXPECT_FLOAT_EQ(t->LocalPosition().x, 5);
}

TEST_F(TweenTest, RelativeFromAndSingleAxisMoves) {
    Transform* button = MakeTransform("button");
    button->SetLocalPosition(glm::vec3(0, 1, 0));
    // Relative makes the end value an offset from the current height: 1 - 0.015 = 0.985.
    Tween::LocalMoveY(button, -0.015f, 0.25f).SetRelative();
    Transform* panelParent = MakeTransform("panelParent");
    panelParent->SetPosition(glm::vec3(0, 100, 0));
    Transform* panel = Make("panel", panelParent)->transform;
    panel->SetLocalPosition(glm::vec3(3, 0, 0));
    // The parent stands at height 100, so reaching -400 in the world shows that MoveY does not
    // work in local space. X keeps its 3 because a single axis is moved.
    Tween::MoveY(panel, -400, 0);  // world height, instantly
    Transform* card = MakeTransform("card");
    card->SetLocalScale(glm::vec3(1));
    // From() swaps the direction: the card jumps to 0 and grows back to the scale it had, 1.
    Tween::Scale(card, 0.0f, 1).From().SetEase(Ease::Linear);
    engine.Step(1);
    EXPECT_LT(card->LocalScale().x, 0.1f);  // starts from the given value
    Seconds(1.1f);
    EXPECT_NEAR(button->LocalPosition().y, 0.985f, 1e-5f);
    ExpectNear(panel->Position(), glm::vec3(3, -400, 0));
    ExpectNear(card->LocalScale(), glm::vec3(1));
}

TEST_F(TweenTest, ZeroLengthTweensEndWithinTheFrameTheyAreMade) {
    struct LateMover : Behaviour {
        void LateUpdate() override {
            if (!done) {
                done = true;
                // Made in LateUpdate, after the ordinary updates of the frame, yet the move and
                // its OnComplete must still happen within the same Step. The done flag keeps later
                // frames from making another.
                Tween::Move(transform, glm::vec3(7, 0, 0), 0).OnComplete([this] { ++ends; });
            }
        }
        bool done = false;
        int ends = 0;
    };
    GameObject* object = Make("late");
    auto* mover = object->AddComponent<LateMover>();
    Transform* early = MakeTransform("early");
    Tween::Move(early, glm::vec3(3, 0, 0), 0);
    engine.Step(1);
    EXPECT_EQ(early->Position().x, 3);
    EXPECT_EQ(object->transform->Position().x, 7);
    EXPECT_EQ(mover->ends, 1);
}

TEST_F(TweenTest, HandleTellsWhetherTheTweenIsAlive) {
    TweenHandle empty;
    EXPECT_FALSE(empty.IsAlive());
    empty.Kill();  // harmless
    TweenHandle h = Tween::Float(engine, 0, 1, 0.5f, [](float) {});
    EXPECT_TRUE(h.IsAlive());
    Seconds(0.6f);
    EXPECT_FALSE(h.IsAlive());
    // The slot is reused by a new tween; the old handle must not see it.
    TweenHandle next = Tween::Float(engine, 0, 1, 0.5f, [](float) {});
    EXPECT_TRUE(next.IsAlive());
    EXPECT_FALSE(h.IsAlive());
    // Killing through the stale handle must not reach the new tween that may now occupy its slot.
    h.Kill();
    EXPECT_TRUE(next.IsAlive());
}

TEST_F(TweenTest, KillStopsOneOrAllOfATargetsTweens) {
    Transform* message = MakeTransform("message");
    Transform* other = MakeTransform("other");
    int kills = 0;
    Tween::Scale(message, 1.3f, 1).OnKill([&] { ++kills; });
    Tween::LocalMove(message, glm::vec3(1), 1).OnKill([&] { ++kills; });
    TweenHandle otherTween = Tween::LocalMove(other, glm::vec3(1), 1);
    engine.Step(10);
    EXPECT_TRUE(Tween::IsTweening(message));
    // Killing by target returns how many tweens were stopped: the scale and the move, though they
    // change different properties. The tween on the other object is left running.
    EXPECT_EQ(Tween::Kill(message), 2);
    EXPECT_EQ(kills, 2);
    EXPECT_FALSE(Tween::IsTweening(message));
    EXPECT_TRUE(otherTween.IsAlive());
    const glm::vec3 heldScale = message->LocalScale();
    engine.Step(10);
    EXPECT_EQ(message->LocalScale(), heldScale);
    // Killing with completion jumps to the end.
    EXPECT_EQ(Tween::Kill(other->gameObject, true), 1);
    ExpectNear(other->LocalPosition(), glm::vec3(1));
}

TEST_F(TweenTest, DestroyingTheTargetKillsItsTweensQuietly) {
    GameObject* object = Make("doomed");
    int callbacks = 0;
    TweenHandle move = Tween::LocalMove(object->transform, glm::vec3(5), 1)
                           .OnUpdate([&] { ++callbacks; })
                           .OnComplete([&] { ++callbacks; })
                           .OnKill([&] { ++callbacks; });
    struct Owner : Behaviour {};
    auto* owner = Make("owner")->AddComponent<Owner>();
    float value = 0;
    // Passing a component instead of the engine ties the value tween to that component, so
    // destroying its object has to end the tween as well.
    TweenHandle fill = Tween::Float(owner, 0, 1, 1, [&](float v) { value = v; });
    engine.Step(5);
    engine.Destroy(object);
    engine.Destroy(owner->gameObject);
    engine.Step(1);  // they go at the end of this frame
    // The counts are taken after the frame that removes the objects. From there on neither a
    // callback nor the setter may run, since what they refer to could be gone.
    const int before = callbacks;
    const float held = value;
    engine.Step(120);
    EXPECT_FALSE(move.IsAlive());
    EXPECT_FALSE(fill.IsAlive());
    EXPECT_EQ(callbacks, before);
    EXPECT_EQ(value, held);
}

TEST_F(TweenTest, UnscaledTweensIgnoreTheTimeScale) {
    engine.time.timeScale = 0.25f;
    bool unscaledDone = false;
    bool scaledDone = false;
    Tween::Float(engine, 0, 1, 1, [](float) {}).SetUnscaled().OnComplete([&] {
        unscaledDone = true;
    });
    Tween::Float(engine, 0, 1, 1, [](float) {}).OnComplete([&] { scaledDone = true; });
    // 61 frames are 1.02 s of real time but only 0.25 s of scaled time. After 241 frames the
    // scaled clock has reached 1.004 s and the second tween ends too.
    engine.Step(61);
    EXPECT_TRUE(unscaledDone);
    EXPECT_FALSE(scaledDone);
    engine.Step(180);
    EXPECT_TRUE(scaledDone);
}

TEST_F(TweenTest, CallbacksMayChainAndKillTweens) {
    Transform* icon = MakeTransform("icon");
    int arrivals = 0;
    // Burst leg, then a flight leg started from the burst's completion.
    Tween::Move(icon, glm::vec3(1, 1, 0), 0.2f).OnComplete([&] {
        Tween::Move(icon, glm::vec3(0, 10, 0), 0.3f).OnComplete([&] { ++arrivals; });
    });
    TweenHandle self;
    // The handle is declared first and captured by reference, so the callback sees the value
    // assigned here and kills the very tween that is being updated.
    self = Tween::Float(engine, 0, 1, 1, [](float) {}).OnUpdate([&] { self.Kill(); });
    // The two legs take 0.2 + 0.3 = 0.5 s; the rest leaves room for the frame on which the second
    // one starts.
    Seconds(0.7f);
    EXPECT_EQ(arrivals, 1);
    ExpectNear(icon->Position(), glm::vec3(0, 10, 0));
    EXPECT_FALSE(self.IsAlive());
}

TEST_F(TweenTest, RefusesBadArgumentsWithOneClearMessage) {
    LogCapture log;
    Transform* t = MakeTransform();
    EXPECT_FALSE(Tween::Move(t, glm::vec3(1), -1).IsAlive());
    EXPECT_TRUE(log.ContainsError("duration -1"));
    EXPECT_FALSE(Tween::Float(engine, 0, 1, NAN, [](float) {}).IsAlive());
    EXPECT_FALSE(Tween::Move(nullptr, glm::vec3(1), 1).IsAlive());
    EXPECT_TRUE(log.ContainsError("missing or destroyed"));

    Ref<Transform> gone(MakeTransform("gone"));
    engine.Destroy(gone->gameObject);
    engine.Step(1);
    // Cleared so that the count below covers the destroyed target alone and not the null one
    // reported earlier.
    log.Clear();
    EXPECT_FALSE(Tween::Scale(gone.Get(), 2.0f, 1).IsAlive());
    EXPECT_EQ(log.Count("missing or destroyed"), 1);

    TweenHandle h = Tween::Float(engine, 0, 1, 1, [](float) {});
    // Bad settings are reported but do not cost the tween its life: the handle still chains and
    // the tween runs on. A bad duration or target, in contrast, yields a dead handle.
    h.SetDelay(-2).SetLoops(-5);
    EXPECT_TRUE(log.ContainsError("delay -2"));
    EXPECT_TRUE(log.ContainsError("loop count -5"));
    engine.Step(1);
    EXPECT_TRUE(h.IsAlive());
}

TEST_F(TweenTest, RunningFramesAllocatesNothing) {
    std::vector<Transform*> objects;
    for (int i = 0; i < 200; ++i) {
        objects.push_back(MakeTransform());
    }
    float sink = 0;
    for (int i = 0; i < 200; ++i) {
        // Creating 400 tweens may allocate, so it stays outside the measured frames. Endless loops
        // keep all of them running, so none is created or released while counting.
        Tween::LocalMove(objects[i], glm::vec3(1, 2, 3), 10)
            .SetLoops(kInfiniteLoops, LoopType::Yoyo);
        Tween::Float(engine, 0, 1, 3, [&](float v) { sink += v; }).SetLoops(kInfiniteLoops);
    }
    engine.Step(5);  // warm-up
    const long before = cqtest::AllocationCount();
    engine.Step(120);
    EXPECT_EQ(cqtest::AllocationCount(), before);
    // Shows that the setters really ran, so a count of zero does not come from idle frames.
    EXPECT_GT(sink, 0);
}

}  // namespace
}  // namespace engine
