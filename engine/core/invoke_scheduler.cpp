/*
 * Keeps a flat list of pending calls with absolute due times; Tick runs the due ones. Cancelling
 * only clears the live flag and Tick erases dead entries after its loop, so a called method may
 * add or cancel calls while the loop is running.
 */
#include "engine/core/invoke_scheduler.h"

#include <algorithm>

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"

namespace engine {

void InvokeScheduler::Add(Behaviour& owner, const MethodInfo& method, float delay, float interval) {
    // A negative delay counts as zero, which makes the call due at the next Tick.
    _entries.push_back(Entry{&owner, &owner, &method,
                             static_cast<double>(_time.time) + std::max(delay, 0.0f), interval,
                             true});
}

void InvokeScheduler::Cancel(Behaviour& owner) {
    for (Entry& entry : _entries)
        if (entry.ownerRaw == &owner)
            entry.live = false;
}

void InvokeScheduler::Cancel(Behaviour& owner, std::string_view name) {
    for (Entry& entry : _entries)
        if (entry.ownerRaw == &owner && entry.method->name == name)
            entry.live = false;
}

bool InvokeScheduler::IsInvoking(const Behaviour& owner, std::string_view name) const {
    return std::any_of(_entries.begin(), _entries.end(), [&](const Entry& entry) {
        // The address alone could match a new behaviour placed where a destroyed one was; the weak
        // reference reads null for the old one.
        return entry.live && entry.ownerRaw == &owner && entry.method->name == name && entry.owner;
    });
}

bool InvokeScheduler::IsInvoking(const Behaviour& owner) const {
    return std::any_of(_entries.begin(), _entries.end(), [&](const Entry& entry) {
        return entry.live && entry.ownerRaw == &owner && entry.owner;
    });
}

void InvokeScheduler::Tick() {
    const double now = _time.time;
    const size_t count = _entries.size();  // calls added by a call wait for a later frame
    for (size_t i = 0; i < count; ++i) {
        // Entries are reached by index each time because a call may add entries and reallocate the
        // vector.
        if (!_entries[i].live || _entries[i].due > now)
            continue;
        Behaviour* owner = _entries[i].owner.Get();
        if (owner == nullptr) {
            _entries[i].live = false;
            continue;
        }
        const MethodInfo* method = _entries[i].method;
        if (_entries[i].interval > 0) {
            // Counts from the due time, not from now, so late frames cause no drift: due at 1.0
            // with interval 0.5 and run at 1.1, it is next due at 1.5. Each Tick runs an entry at
            // most once, so missed repeats catch up over later ticks.
            _entries[i].due += _entries[i].interval;
        } else {
            _entries[i].live = false;
        }
        // The entry is updated before the call, so a cancel made inside the method is not
        // overwritten.
        method->call(owner->Type().selfOf(owner), MethodArg{});
    }
    _entries.erase(std::remove_if(_entries.begin(), _entries.end(),
                                  [](const Entry& entry) { return !entry.live; }),
                   _entries.end());
}

}  // namespace engine
