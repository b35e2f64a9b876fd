// Event<Args...>: listeners added in code at run time, plus persistent listeners wired in
// scene data (target object, component type, method name, optional fixed argument):
//
//   "onClick": [{"target": "menu", "component": "MainMenu", "method": "StartMission", "arg": 2}]
//
// A listener may also switch an object on or off (how data changes views and shows panels):
//
//   "onReach": [{"target": "closeCam", "component": "GameObject", "method": "SetActive", "arg":
//   true}]
//
// A persistent listener whose method takes the event's own first argument, with no "arg"
// given, receives the value the event was invoked with. Listeners may add or remove
// listeners while the event runs; changes apply from the next Invoke.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/type_of.h"

namespace engine {

struct PersistentCall {
    Ref<Component> target;
    Ref<GameObject> targetObject;  // set instead of target for "component": "GameObject"
    const MethodInfo* method = nullptr;
    MethodArg fixedArg;       // used when the method takes an argument and data gave one
    bool dynamicArg = false;  // pass the event's first argument instead
    std::string targetId;     // as authored, for dumps
    std::string componentType;
};

namespace detail {
// What a persistent call runs on: the component's most-derived object, or the game object;
// null once it is gone.
void* CallSelf(const PersistentCall& call);
}  // namespace detail

template <class... Args>
class Event {
  public:
    using Listener = std::function<void(Args...)>;

    int AddListener(Listener listener) {
        _listeners.push_back({++_nextId, std::move(listener)});
        return _nextId;
    }
    void RemoveListener(int id) {
        for (auto& entry : _listeners)
            if (entry.id == id)
                entry.id = 0;
        _dirty = true;
    }
    void RemoveAllListeners() {
        for (auto& entry : _listeners)
            entry.id = 0;
        _dirty = true;
    }
    size_t ListenerCount() const {
        size_t count = 0;
        for (const auto& entry : _listeners)
            count += entry.id != 0 ? 1 : 0;
        return count;
    }
    size_t PersistentCount() const { return persistent.size(); }

    void Invoke(Args... args) {
        if (_dirty && _depth == 0)
            Compact();
        ++_depth;
        const size_t count = _listeners.size();
        for (size_t i = 0; i < count; ++i) {
            if (_listeners[i].id == 0)
                continue;
            Listener copy = _listeners[i].call;  // the listener may remove itself
            copy(args...);
        }
        for (const PersistentCall& call : persistent) {
            void* self = detail::CallSelf(call);
            if (self == nullptr || call.method == nullptr)
                continue;
            if (call.dynamicArg) {
                if constexpr (sizeof...(Args) > 0) {
                    call.method->call(self, MethodArg(std::get<0>(std::forward_as_tuple(args...))));
                }
            } else {
                call.method->call(self, call.fixedArg);
            }
        }
        --_depth;
    }

    std::vector<PersistentCall> persistent;

  private:
    struct Entry {
        int id;
        Listener call;
    };
    void Compact() {
        std::erase_if(_listeners, [](const Entry& entry) { return entry.id == 0; });
        _dirty = false;
    }
    std::vector<Entry> _listeners;
    int _nextId = 0;
    int _depth = 0;
    bool _dirty = false;
};

namespace detail {
template <class... Args>
constexpr MethodArgKind FirstArgKind() {
    if constexpr (sizeof...(Args) == 0) {
        return MethodArgKind::None;
    } else {
        using First = std::remove_cvref_t<std::tuple_element_t<0, std::tuple<Args...>>>;
        if constexpr (std::is_same_v<First, int>)
            return MethodArgKind::Int;
        else if constexpr (std::is_same_v<First, float>)
            return MethodArgKind::Float;
        else if constexpr (std::is_same_v<First, bool>)
            return MethodArgKind::Bool;
        else if constexpr (std::is_same_v<First, std::string>)
            return MethodArgKind::String;
        else
            return MethodArgKind::None;
    }
}
// Reads one persistent call; the target is resolved later through the context.
bool LoadPersistentCall(const Json& j, PersistentCall& call, MethodArgKind eventArg, LoadContext& c,
                        std::string_view field);
Json DumpPersistentCall(const PersistentCall& call);
}  // namespace detail

template <class... Args>
struct FieldCodec<Event<Args...>> {
    static void Load(Event<Args...>& v, const Json& j, LoadContext& c, std::string_view f) {
        if (!j.is_array())
            return c.Error(f, "expected a list of {target, component, method}, got " + JsonKind(j));
        LoadContext::ListLoad list(c, &v.persistent);
        v.persistent.clear();
        v.persistent.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            std::string element = std::string(f) + "[" + std::to_string(i) + "]";
            detail::LoadPersistentCall(j[i], v.persistent[i], detail::FirstArgKind<Args...>(), c,
                                       element);
        }
    }
    static Json Dump(const Event<Args...>& v) {
        Json out = Json::array();
        for (const PersistentCall& call : v.persistent)
            out.push_back(detail::DumpPersistentCall(call));
        return out;
    }
    static void Copy(Event<Args...>& d, const Event<Args...>& s, CloneContext& c) {
        d.persistent = s.persistent;
        for (PersistentCall& call : d.persistent) {
            if (Component* target = call.target.Get())
                call.target = static_cast<Component*>(c.Resolve(target));
            else if (call.target.Id().index != 0)
                c.NoteGone(call.target.Id());
            if (GameObject* object = call.targetObject.Get())
                call.targetObject = static_cast<GameObject*>(c.Resolve(object));
            else if (call.targetObject.Id().index != 0)
                c.NoteGone(call.targetObject.Id());
        }
    }
};

}  // namespace engine
