// A steady-state frame allocates nothing.
#include <gtest/gtest.h>

#include "support/allocation/allocation_counter.h"

#include "support/engine_fixture.h"

namespace {

class Busy : public engine::Behaviour {
  public:
    int frames = 0;
    void Update() override { ++frames; }
    void FixedUpdate() override { ++frames; }
    void LateUpdate() override { ++frames; }
    // Alternates a timed wait with a wait for the next frame, so both kinds of resumption are
    // counted. It never returns, so no routine ends while allocations are measured.
    engine::Routine Loop() {
        while (true) {
            co_await engine::Seconds{0.01f};
            co_await engine::NextFrame{};
        }
    }
};

TEST(SteadyState, FramesAllocateNothing) {
    engine::Engine engine;
    engine::Scene& scene = engine.scenes.CreateScene("alloc");
    for (int i = 0; i < 200; ++i) {
        auto* busy = engine.CreateGameObject("B", scene)->AddComponent<Busy>();
        busy->StartCoroutine(busy->Loop());
    }
    engine.input.QueuePointerDown(0, {10, 10});
    // Start calls and first growth of the engine's storage happen here, outside the count.
    engine.Step(10);  // warm up
    long before = cqtest::AllocationCount();
    for (int i = 0; i < 120; ++i) {
        // Queues a move every frame so that input handling is part of what must not allocate.
        engine.input.QueuePointerMove(0, {10.0f + i, 10});
        engine.Frame(engine::Engine::kHeadlessFrameTime);
    }
    EXPECT_EQ(cqtest::AllocationCount() - before, 0);
}

}  // namespace
