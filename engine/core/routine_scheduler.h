// Owns the running routines of one engine and resumes them once per frame.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"

namespace engine {

class RoutineScheduler {
  public:
    explicit RoutineScheduler(const Time& time) : _time(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Behaviour& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(Behaviour& owner);
    bool IsRunning(RoutineHandle handle) const;

    // Resumes every routine whose wait is over. Routines started during this pass wait
    // for their next frame.
    void Tick();

    const Time& GetTime() const { return _time; }
    size_t RunningCount() const { return _order.size() - _holes; }

  private:
    struct Entry {
        Routine::Handle handle;
        Ref<Behaviour> owner;
        Behaviour* ownerRaw = nullptr;  // for the owner's routine count; valid while owner lives
        uint32_t generation = 1;
        bool running = false;  // inside resume right now
        bool stopRequested = false;
        bool live = false;
        size_t orderPos = 0;
    };

    bool Ready(const Routine::promise_type& promise) const;
    void Resume(uint32_t index);
    void Finish(uint32_t index);

    const Time& _time;
    std::vector<Entry> _entries{1};  // entry 0 stays empty: the null handle
    std::vector<uint32_t> _free;
    std::vector<uint32_t> _order;  // entry indices in start order; 0 marks a hole
    size_t _holes = 0;
};

}  // namespace engine
