// Events raised by widgets (a button's click, a slider's new value). Listeners come from
// two places: code (AddListener) and scene data, where each authored call names a target
// object and a method its components registered:
//
//   "onClick": [{"target": "hud", "method": "TapToStart"}]
//   "onValueChanged": [{"target": "music", "method": "SetVolume"}]   // gets the value
//
// A method taking the event's own kind of value (float for sliders, bool for toggles)
// receives it; any other method gets the call's authored argument of its kind.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/reflection.h"

namespace engine {

struct AuthoredCall {
    Ref<GameObject> target;
    std::string method;
    std::string component;  // optional: only components of this type
    int intArgument = 0;
    float floatArgument = 0;
    bool boolArgument = false;
    std::string stringArgument;

    static void Reflect(Reflector<AuthoredCall>& r) {
        r.Field("target", &AuthoredCall::target)
            .Field("method", &AuthoredCall::method)
            .Field("component", &AuthoredCall::component)
            .Field("intArgument", &AuthoredCall::intArgument)
            .Field("floatArgument", &AuthoredCall::floatArgument)
            .Field("boolArgument", &AuthoredCall::boolArgument)
            .Field("stringArgument", &AuthoredCall::stringArgument);
    }
};

// Runs CALL; VALUE is the event's value (monostate for events without one). Returns false
// (and logs who raised it) when the target is gone or has no such method.
bool RunAuthoredCall(const AuthoredCall& call, const MethodArg& value, const Object& raisedBy);
// Logs every authored call whose target has no such method; true when all are fine.
bool CheckAuthoredCalls(const std::vector<AuthoredCall>& calls, const Object& raisedBy,
                        const char* eventName);

template <class... Args>
class UiEvent {
    static_assert(sizeof...(Args) <= 1, "events carry at most one value");

  public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        _listeners.emplace_back(_nextId, std::move(listener));
        return _nextId++;
    }
    void RemoveListener(int id) {
        for (auto& entry : _listeners)
            if (entry.first == id)
                entry.second = nullptr;
        if (_invoking == 0)
            Compact();
    }
    // Code listeners only; authored calls stay.
    void RemoveAllListeners() {
        for (auto& entry : _listeners)
            entry.second = nullptr;
        if (_invoking == 0)
            Compact();
    }
    int ListenerCount() const {
        int count = 0;
        for (const auto& entry : _listeners)
            count += entry.second ? 1 : 0;
        return count;
    }

    void Invoke(Args... args, const Object& raisedBy) {
        ++_invoking;
        // Listeners added while this runs wait for the next invoke.
        size_t count = _listeners.size();
        for (size_t i = 0; i < count; ++i) {
            if (_listeners[i].second) {
                Listener listener = _listeners[i].second;  // may remove itself
                listener(args...);
            }
        }
        MethodArg value = ToArg(args...);
        for (const AuthoredCall& call : calls)
            RunAuthoredCall(call, value, raisedBy);
        if (--_invoking == 0)
            Compact();
    }

    std::vector<AuthoredCall> calls;  // from scene data

  private:
    static MethodArg ToArg() { return {}; }
    template <class A>
    static MethodArg ToArg(A value) {
        using V = std::remove_cvref_t<A>;
        if constexpr (std::is_same_v<V, float> || std::is_same_v<V, int> ||
                      std::is_same_v<V, bool> || std::is_same_v<V, std::string>)
            return value;
        else
            return {};
    }
    void Compact() {
        std::erase_if(_listeners, [](const auto& entry) { return !entry.second; });
    }

    std::vector<std::pair<int, Listener>> _listeners;
    int _nextId = 1;
    int _invoking = 0;
};

// Scene data holds the authored calls of an event as a list.
template <class... Args>
struct FieldCodec<UiEvent<Args...>> {
    static void Load(UiEvent<Args...>& v, const Json& j, LoadContext& c, std::string_view f) {
        FieldCodec<std::vector<AuthoredCall>>::Load(v.calls, j, c, f);
    }
    static Json Dump(const UiEvent<Args...>& v) {
        return FieldCodec<std::vector<AuthoredCall>>::Dump(v.calls);
    }
    static void Copy(UiEvent<Args...>& d, const UiEvent<Args...>& s, CloneContext& c) {
        FieldCodec<std::vector<AuthoredCall>>::Copy(d.calls, s.calls, c);
    }
};

}  // namespace engine
