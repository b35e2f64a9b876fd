// Timed routines on C++20 coroutines. A routine is a straight list of steps that waits
// between them:
//
//   engine::Routine Crane::PickSequence() {
//       co_await engine::Seconds{0.5f};      // game time (follows timeScale)
//       co_await engine::NextFrame{};
//       co_await engine::RealSeconds{1.0f};  // unscaled
//       co_await engine::WaitUntil{[this] { return _hookDown; }};
//       co_await StartCoroutine(Haul());     // waits until that routine ends
//   }
//
// Started through Behaviour::StartCoroutine, which owns and schedules it.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>

namespace engine {

class Behaviour;
class RoutineScheduler;

struct NextFrame {};
struct Seconds {
    float value;
};
struct RealSeconds {
    float value;
};
struct WaitUntil {
    std::function<bool()> condition;
};
struct WaitWhile {
    std::function<bool()> condition;
};

// Names a started routine; stays valid (and reads as not running) after it ends.
struct RoutineHandle {
    uint32_t index = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return index != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

enum class WaitKind : uint8_t { None, Frame, ScaledTime, RealTime, Until, While, Routine };

class Routine {
  public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        int afterFrame = 0;   // resume only in a later frame than this
        double wakeTime = 0;  // for the timed waits
        std::function<bool()> condition;
        RoutineHandle awaited;
        RoutineScheduler* scheduler = nullptr;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        struct Awaiter {
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Awaiter await_transform(NextFrame);
        Awaiter await_transform(Seconds wait);
        Awaiter await_transform(RealSeconds wait);
        Awaiter await_transform(WaitUntil wait);
        Awaiter await_transform(WaitWhile wait);
        Awaiter await_transform(RoutineHandle other);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : _handle(handle) {}
    Routine(Routine&& other) noexcept : _handle(other._handle) { other._handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine over to the scheduler.
    Handle Release() {
        Handle h = _handle;
        _handle = {};
        return h;
    }

  private:
    Handle _handle;
};

}  // namespace engine
