/*
 * Keeps started coroutines in a table of reusable entries and resumes each one when its recorded
 * wait is over. Start runs a routine up to its first wait, Tick checks the rest in start order,
 * and Finish is where a stopped, ended or ownerless routine gives up its entry. Routine code can
 * call back into the scheduler while it runs, so entries are looked up again after a resume and a
 * running routine is only marked for stopping.
 */
#include "engine/core/routine_scheduler.h"

#include "engine/core/behaviour.h"

namespace engine {

RoutineScheduler::~RoutineScheduler() {
    for (Entry& entry : _entries) {
        if (entry.live && entry.handle)
            entry.handle.destroy();
    }
}

RoutineHandle RoutineScheduler::Start(Behaviour& owner, Routine routine) {
    // Release empties the by-value parameter; otherwise its destructor would destroy the coroutine
    // when Start returns.
    Routine::Handle handle = routine.Release();
    if (!handle)
        return {};
    uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<uint32_t>(_entries.size());
        _entries.emplace_back();
    }
    Entry& entry = _entries[index];
    entry.handle = handle;
    entry.owner = &owner;
    entry.ownerRaw = &owner;
    entry.live = true;
    entry.running = false;
    entry.stopRequested = false;
    handle.promise().scheduler = this;
    ++owner._routineCount;
    entry.orderPos = _order.size();
    _order.push_back(index);

    // The handle is built before Resume, which may finish the routine and raise the generation.
    // The caller then gets a handle that reads as not running, not one that matches the entry's
    // next user.
    RoutineHandle result{index, entry.generation};
    Resume(index);  // up to the first wait, as callers expect
    return result;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    if (handle.index == 0 || handle.index >= _entries.size())
        return false;
    const Entry& entry = _entries[handle.index];
    return entry.live && entry.generation == handle.generation && !entry.stopRequested;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!IsRunning(handle))
        return;
    Entry& entry = _entries[handle.index];
    if (entry.running) {
        entry.stopRequested = true;  // finished once it reaches its next wait
    } else {
        Finish(handle.index);
    }
}

void RoutineScheduler::StopAll(Behaviour& owner) {
    if (owner._routineCount == 0)
        return;
    // Finish only zeroes places in _order and never shortens it, so walking by index stays valid
    // while routines are finished.
    for (size_t i = 0; i < _order.size(); ++i) {
        uint32_t index = _order[i];
        if (index == 0)
            continue;
        Entry& entry = _entries[index];
        if (!entry.live || entry.ownerRaw != &owner)
            continue;
        if (entry.running) {
            entry.stopRequested = true;
        } else {
            Finish(index);
        }
    }
}

bool RoutineScheduler::Ready(const Routine::promise_type& promise) const {
    // Checked first, so a condition is not called in the frame its wait began.
    if (_time.frameCount <= promise.afterFrame)
        return false;
    switch (promise.wait) {
        case WaitKind::None:
        case WaitKind::Frame:
            return true;
        case WaitKind::ScaledTime:
            return static_cast<double>(_time.time) >= promise.wakeTime;
        case WaitKind::RealTime:
            return static_cast<double>(_time.unscaledTime) >= promise.wakeTime;
        case WaitKind::Until:
            return promise.condition();
        case WaitKind::While:
            return !promise.condition();
        case WaitKind::Routine:
            return !IsRunning(promise.awaited);
    }
    return true;
}

void RoutineScheduler::Resume(uint32_t index) {
    Entry& entry = _entries[index];
    Routine::Handle handle = entry.handle;
    entry.running = true;
    handle.resume();
    // Resuming may have started routines and grown the table: look the entry up again.
    Entry& after = _entries[index];
    after.running = false;
    if (handle.done() || after.stopRequested)
        Finish(index);
}

void RoutineScheduler::Finish(uint32_t index) {
    Entry& entry = _entries[index];
    if (!entry.live)
        return;
    entry.live = false;
    Routine::Handle handle = entry.handle;
    entry.handle = {};
    if (Behaviour* owner = entry.owner.Get())
        --owner->_routineCount;
    entry.owner.Reset();
    entry.ownerRaw = nullptr;
    // Raising the generation makes old handles to this entry stale before it is reused. On
    // wrap-around it skips 0, the value in a default handle.
    ++entry.generation;
    if (entry.generation == 0)
        entry.generation = 1;
    _order[entry.orderPos] = 0;
    ++_holes;
    // The entry is fully given up before the coroutine is destroyed, so a destructor that starts a
    // routine may take this same index at once.
    _free.push_back(index);
    handle.destroy();  // last: locals' destructors may call back into the scheduler
}

void RoutineScheduler::Tick() {
    const size_t count = _order.size();  // routines started during the pass wait a frame
    for (size_t i = 0; i < count; ++i) {
        uint32_t index = _order[i];
        if (index == 0)
            continue;
        Entry& entry = _entries[index];
        if (!entry.live || entry.running)
            continue;
        if (!entry.owner) {
            Finish(index);
            continue;
        }
        if (!Ready(entry.handle.promise()))
            continue;
        Resume(index);
    }
    // Compacts once a quarter of the places are holes: with 8 places, 2 holes are enough and 6
    // remain. It waits until the pass is over, since moving places during it would make the loop
    // skip routines.
    if (_holes > 0 && _holes * 4 >= _order.size()) {
        size_t out = 0;
        for (uint32_t index : _order) {
            if (index == 0)
                continue;
            _entries[index].orderPos = out;
            _order[out++] = index;
        }
        _order.resize(out);
        _holes = 0;
    }
}

}  // namespace engine
