/*
 * Turns each co_await in a routine into a wait recorded on its promise. An await_transform
 * overload stores the kind of wait, the current frame and any deadline, condition or handle, and
 * the coroutine then suspends; RoutineScheduler::Ready reads those fields in later frames. The
 * overloads read the clock through the scheduler pointer, so it must be set before the first
 * resume, as Start does.
 */
#include "engine/core/routine.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/core/routine_scheduler.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    // A routine that throws ends there; the rest of the game carries on.
    try {
        // Rethrowing lets the catch clauses sort the exception by type. Afterwards the coroutine
        // reaches its final suspend, so done() is true and Resume finishes it.
        throw;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("routine stopped by an exception: ") + e.what());
    } catch (...) {
        Debug::LogError("routine stopped by an unknown exception");
    }
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(NextFrame) {
    wait = WaitKind::Frame;
    afterFrame = scheduler->GetTime().frameCount;
    return {};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(Seconds wait_) {
    wait = WaitKind::ScaledTime;
    afterFrame = scheduler->GetTime().frameCount;
    // Waiting 0.5 at time 10 gives 10.5, and the routine resumes in the first later frame whose
    // time has reached that. A zero wait still costs one frame because of afterFrame.
    wakeTime = static_cast<double>(scheduler->GetTime().time) + wait_.value;
    return {};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(RealSeconds wait_) {
    wait = WaitKind::RealTime;
    afterFrame = scheduler->GetTime().frameCount;
    wakeTime = static_cast<double>(scheduler->GetTime().unscaledTime) + wait_.value;
    return {};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitUntil wait_) {
    wait = WaitKind::Until;
    afterFrame = scheduler->GetTime().frameCount;
    condition = std::move(wait_.condition);
    return {};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitWhile wait_) {
    wait = WaitKind::While;
    afterFrame = scheduler->GetTime().frameCount;
    condition = std::move(wait_.condition);
    return {};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(RoutineHandle other) {
    wait = WaitKind::Routine;
    afterFrame = scheduler->GetTime().frameCount;
    awaited = other;
    return {};
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        // The frame held so far has no other owner, so it is destroyed before its handle is
        // overwritten.
        if (_handle)
            _handle.destroy();
        _handle = other._handle;
        other._handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (_handle)
        _handle.destroy();
}

}  // namespace engine
