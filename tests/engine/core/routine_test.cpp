// Timed routines and delayed calls: when they resume, what stops them.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "support/engine_fixture.h"

namespace {

// Checks timed routines and calls by name by having a behaviour record what happens to it. Its
// routines append frame numbers to a shared list as they pass each step, and the tests start them,
// step the engine a known number of frames and read the list. Frames are taken at 60 a second, so
// 0.1 s is 6 frames and 0.5 s is 30.
class Ticker : public engine::Behaviour {
  public:
    std::vector<int> marks;  // frame numbers at which the routine passed a step
    int invoked = 0;

    engine::Routine WaitSeconds(float seconds) {
        marks.push_back(GetEngine().time.frameCount);
        co_await engine::Seconds{seconds};
        marks.push_back(GetEngine().time.frameCount);
    }
    engine::Routine WaitReal(float seconds) {
        co_await engine::RealSeconds{seconds};
        marks.push_back(GetEngine().time.frameCount);
    }
    engine::Routine Forever() {
        while (true) {
            co_await engine::NextFrame{};
            marks.push_back(GetEngine().time.frameCount);
        }
    }
    engine::Routine Outer() {
        // The inner routine adds its start and end frames first; -1 then marks that the outer one
        // resumed, so the order of the list proves who waited for whom.
        co_await StartCoroutine(WaitSeconds(0.1f));
        marks.push_back(-1);
    }
    void Ping() { ++invoked; }
    // Invoke looks methods up by this registered string, which is why "Ping" can be called and the
    // unregistered "Pong" logs an error.
    static void Reflect(engine::Reflector<Ticker>& r) { r.Method("Ping", &Ticker::Ping); }
};

class Routines : public cqtest::EngineTest {
  public:
    Ticker* ticker = Make("T")->AddComponent<Ticker>();
};

TEST_F(Routines, ScaledWaitsFollowTimeScale) {
    struct Case {
        float timeScale;
        float wait;
        int expectedFrames;  // frames after the start frame at which it resumes
    };
    const Case cases[] = {
        {1.0f, 0.0f, 1},   // a zero wait resumes next frame
        {1.0f, 0.5f, 30},  // 0.5 s at 60 frames a second
        {0.5f, 0.5f, 60},  // half speed: twice the frames
        {2.0f, 0.5f, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "timeScale " << c.timeScale << " wait " << c.wait);
        // All cases share one ticker, so marks from the previous case would break the size check.
        ticker->marks.clear();
        engine.time.timeScale = c.timeScale;
        engine.Step();
        ticker->StartCoroutine(ticker->WaitSeconds(c.wait));
        engine.Step(200);
        ASSERT_EQ(ticker->marks.size(), 2u);
        // The first mark is the start frame and the second the resume frame. At scale 2, 0.5 s of
        // game time passes in 0.25 s, or 15 frames.
        EXPECT_NEAR(ticker->marks[1] - ticker->marks[0], c.expectedFrames, 1);
    }
}

TEST_F(Routines, RealTimeWaitsIgnoreTimeScale) {
    engine.time.timeScale = 0;
    ticker->StartCoroutine(ticker->WaitReal(0.5f));
    // A scaled wait would never end at scale 0. In real time 0.5 s is 30 frames, so 29 steps are
    // too few and 31 are enough.
    engine.Step(29);
    EXPECT_TRUE(ticker->marks.empty());
    engine.Step(2);
    EXPECT_EQ(ticker->marks.size(), 1u);
}

TEST_F(Routines, DeactivationStopsButDisablingDoesNot) {
    engine::RoutineHandle handle = ticker->StartCoroutine(ticker->Forever());
    engine.Step(2);
    EXPECT_EQ(ticker->marks.size(), 2u);
    ticker->SetEnabled(false);
    engine.Step(2);
    EXPECT_EQ(ticker->marks.size(), 4u) << "a disabled behaviour's routine keeps running";
    ticker->gameObject->SetActive(false);
    // No step lies between the deactivation and this check, so the routine must be stopped at
    // once.
    EXPECT_FALSE(engine.Routines().IsRunning(handle));
    ticker->gameObject->SetActive(true);
    engine.Step(2);
    EXPECT_EQ(ticker->marks.size(), 4u) << "stopped routines do not come back";
}

TEST_F(Routines, DestroyStopsAndStopCoroutineStops) {
    engine::RoutineHandle first = ticker->StartCoroutine(ticker->Forever());
    ticker->StopCoroutine(first);
    engine.Step(2);
    EXPECT_TRUE(ticker->marks.empty());
    engine::RoutineHandle second = ticker->StartCoroutine(ticker->Forever());
    engine.Destroy(ticker->gameObject);
    engine.Step();
    EXPECT_FALSE(engine.Routines().IsRunning(second));
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

TEST_F(Routines, WaitingOnAnotherRoutine) {
    ticker->StartCoroutine(ticker->Outer());
    engine.Step(5);
    // Five frames fall short of the inner wait of six, leaving only its start mark; by frame ten
    // both routines have finished.
    EXPECT_EQ(ticker->marks.size(), 1u);
    engine.Step(5);
    ASSERT_EQ(ticker->marks.size(), 3u);
    EXPECT_EQ(ticker->marks.back(), -1);
}

TEST_F(Routines, InactiveObjectCannotStartARoutine) {
    engine::LogCapture log;
    ticker->gameObject->SetActive(false);
    EXPECT_FALSE(ticker->StartCoroutine(ticker->Forever()));
    EXPECT_TRUE(log.ContainsError("inactive"));
}

TEST_F(Routines, DelayedCallsByName) {
    ticker->Invoke("Ping", 0.1f);
    EXPECT_TRUE(ticker->IsInvoking("Ping"));
    engine.Step(5);
    EXPECT_EQ(ticker->invoked, 0);
    engine.Step(2);
    EXPECT_EQ(ticker->invoked, 1);
    EXPECT_FALSE(ticker->IsInvoking("Ping"));

    ticker->InvokeRepeating("Ping", 0, 0.1f);
    engine.Step(31);
    // The one earlier call plus about six more: 31 frames at one call every six, the first without
    // delay.
    EXPECT_NEAR(ticker->invoked, 1 + 6, 1);
    ticker->CancelInvoke("Ping");
    int before = ticker->invoked;
    engine.Step(30);
    EXPECT_EQ(ticker->invoked, before);

    engine::LogCapture log;
    ticker->Invoke("Pong", 0);
    EXPECT_TRUE(log.ContainsError("no method 'Pong'"));
}

}  // namespace
