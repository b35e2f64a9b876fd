// Delayed calls by name: a behaviour's registered method called after a delay of game
// time, once or repeatedly. Dropped when the behaviour is destroyed.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/time.h"

namespace engine {

class Behaviour;
struct MethodInfo;

class InvokeScheduler {
  public:
    explicit InvokeScheduler(const Time& time) : _time(time) {}

    void Add(Behaviour& owner, const MethodInfo& method, float delay, float interval);
    void Cancel(Behaviour& owner);
    void Cancel(Behaviour& owner, std::string_view name);
    bool IsInvoking(const Behaviour& owner, std::string_view name) const;
    bool IsInvoking(const Behaviour& owner) const;
    void Tick();

  private:
    struct Entry {
        Ref<Behaviour> owner;
        const Behaviour* ownerRaw;
        const MethodInfo* method;
        double due;
        float interval;  // <= 0: once
        bool live;
    };
    const Time& _time;
    std::vector<Entry> _entries;
    bool _ticking = false;
};

}  // namespace engine
