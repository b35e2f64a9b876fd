/*
 * Behaviour calls become work for the engine that owns the object: the enabled switch goes to
 * RefreshEnabledState, routines to Routines() and delayed calls to Invokes(). The schedulers keep
 * the pending work, and the methods here check the request before passing it on.
 */
#include "engine/core/behaviour.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

// Needs an attached component: gameObject is dereferenced unchecked, so callers that may run
// before attachment test it first.
Engine& Component::GetEngine() const {
    return gameObject->GetEngine();
}

void Behaviour::SetEnabled(bool value) {
    if (_enabled == value)
        return;
    // Stored before the refresh, which reads it. Without an object the value simply waits.
    _enabled = value;
    if (gameObject != nullptr)
        GetEngine().RefreshEnabledState(*this);
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    // Only the object's activity counts, so a disabled behaviour can still start routines. A
    // refusal returns an empty handle.
    if (gameObject == nullptr || !gameObject->ActiveInHierarchy()) {
        Debug::LogError("StartCoroutine: '" + (gameObject ? gameObject->Name() : std::string("?")) +
                        "' is inactive; a routine cannot start on an inactive object");
        return {};
    }
    return GetEngine().Routines().Start(*this, std::move(routine));
}

void Behaviour::StopCoroutine(RoutineHandle handle) {
    if (gameObject != nullptr)
        GetEngine().Routines().Stop(handle);
}

void Behaviour::StopAllCoroutines() {
    if (gameObject != nullptr)
        GetEngine().Routines().StopAll(*this);
}

void Behaviour::Invoke(std::string_view name, float delay) {
    // An interval of 0 stands for a single call.
    InvokeRepeating(name, delay, 0);
}

void Behaviour::InvokeRepeating(std::string_view name, float delay, float interval) {
    const MethodInfo* method = Type().FindMethod(name);
    if (method == nullptr) {
        Debug::LogError("Invoke: " + Type().name + " has no method '" + std::string(name) +
                        "' (register it in " + Type().name + "::Reflect with r.Method)");
        return;
    }
    // Rejected here because a delayed call has no argument to pass on.
    if (method->argKind != MethodArgKind::None) {
        Debug::LogError("Invoke: " + Type().name + "." + std::string(name) +
                        " takes an argument; delayed calls take none");
        return;
    }
    GetEngine().Invokes().Add(*this, *method, delay, interval);
}

void Behaviour::CancelInvoke() {
    GetEngine().Invokes().Cancel(*this);
}

void Behaviour::CancelInvoke(std::string_view name) {
    GetEngine().Invokes().Cancel(*this, name);
}

bool Behaviour::IsInvoking() const {
    return GetEngine().Invokes().IsInvoking(*this);
}

bool Behaviour::IsInvoking(std::string_view name) const {
    return GetEngine().Invokes().IsInvoking(*this, name);
}

}  // namespace engine
