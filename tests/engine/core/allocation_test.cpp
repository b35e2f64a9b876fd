// A steady-state frame allocates nothing: counted with a replaced operator new.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "support/engine_fixture.h"

namespace {
std::atomic<long> gAllocations{0};
}

void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

class Busy : public engine::Behaviour {
  public:
    int frames = 0;
    void Update() override { ++frames; }
    void FixedUpdate() override { ++frames; }
    void LateUpdate() override { ++frames; }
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
    engine.Step(10);  // warm up
    long before = gAllocations.load();
    for (int i = 0; i < 120; ++i) {
        engine.input.QueuePointerMove(0, {10.0f + i, 10});
        engine.Frame(engine::Engine::kHeadlessFrameTime);
    }
    EXPECT_EQ(gAllocations.load() - before, 0);
}

}  // namespace
