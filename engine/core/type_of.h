// Builds a type's reflection record on first use and lets a type be found by name.
#pragma once

#include <type_traits>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/reflection.h"

namespace engine {

template <class T>
constexpr uint32_t CallbacksOf() {
    uint32_t bits = 0;
    if constexpr (std::is_base_of_v<Behaviour, T>) {
        if (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>)
            bits |= kCallsUpdate;
        if (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>)
            bits |= kCallsFixedUpdate;
        if (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>)
            bits |= kCallsLateUpdate;
    }
    return bits;
}

// Behaviours carry their switch as the field "enabled", so scene data can author a behaviour
// that starts switched off, Instantiate copies it and dumps show it. Set while its object is
// not active yet (loading, copying), it only records the switch; no callback runs.
template <class T>
void AddEnabledField(TypeInfo& type) {
    if (type.FindField("enabled") != nullptr)
        return;  // taken over from a reflected base behaviour
    type.fields.push_back(
        FieldInfo{"enabled",
                  [](void* self, const Json& j, LoadContext& c) {
                      bool enabled = static_cast<T*>(self)->IsEnabled();
                      FieldCodec<bool>::Load(enabled, j, c, "enabled");
                      static_cast<T*>(self)->SetEnabled(enabled);
                  },
                  [](const void* self) { return Json(static_cast<const T*>(self)->IsEnabled()); },
                  [](void* self, const void* source, CloneContext&) {
                      static_cast<T*>(self)->SetEnabled(static_cast<const T*>(source)->IsEnabled());
                  }});
}

template <class T>
const TypeInfo& TypeOf() {
    static const TypeInfo info = [] {
        TypeInfo type;
        type.name = TypeNameOf<T>();
        if constexpr (std::is_base_of_v<Component, T>) {
            type.isComponent = true;
            type.isAbstract = std::is_abstract_v<T>;
            if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
                type.create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
            }
            type.selfOf = [](Component* c) -> void* { return static_cast<T*>(c); };
            type.constSelfOf = [](const Component* c) -> const void* {
                return static_cast<const T*>(c);
            };
            type.callbacks = CallbacksOf<T>();
        } else if constexpr (std::is_default_constructible_v<T>) {
            type.makeRecord = []() -> std::shared_ptr<void> { return std::make_shared<T>(); };
        }
        if constexpr (Reflectable<T>) {
            Reflector<T> reflector(type);
            T::Reflect(reflector);
        }
        if constexpr (std::is_base_of_v<Behaviour, T>)
            AddEnabledField<T>(type);
        return type;
    }();
    return info;
}

// References between objects are authored as the target's object id; a component
// reference takes the component of that type on the target object.
template <class T>
struct FieldCodec<Ref<T>> {
    static void Load(Ref<T>& v, const Json& j, LoadContext& c, std::string_view f) {
        if (j.is_null()) {
            v = nullptr;
            return;
        }
        if (!j.is_string())
            return c.Error(f, "expected an object id (text) or null, got " + JsonKind(j));
        Ref<T>* target = &v;
        c.AddFixup(f, j.get<std::string>(), [target](GameObject* object) -> std::string {
            if (object == nullptr) {
                *target = nullptr;
                return {};
            }
            if constexpr (std::is_same_v<T, GameObject>) {
                *target = object;
            } else {
                T* component = object->GetComponent<T>();
                if (component == nullptr)
                    return "the object has no " + TypeNameOf<T>() + " component";
                *target = component;
            }
            return {};
        });
    }
    static Json Dump(const Ref<T>& v) {
        T* object = v.Get();
        if (object == nullptr)
            return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) {
            return object->Path();
        } else {
            return object->gameObject->Path();
        }
    }
    static void Copy(Ref<T>& d, const Ref<T>& s, CloneContext& c) {
        T* object = s.Get();
        if (object == nullptr && s.Id().index != 0)
            c.NoteGone(s.Id());
        d = object != nullptr ? static_cast<T*>(c.Resolve(object)) : nullptr;
    }
};

}  // namespace engine

#define CQ_CONCAT_INNER(a, b) a##b
#define CQ_CONCAT(a, b) CQ_CONCAT_INNER(a, b)

// Makes a component or data record type known by its name (for scene and asset data).
#define CQ_REGISTER_COMPONENT(T)                                         \
    namespace {                                                          \
    [[maybe_unused]] const bool CQ_CONCAT(cq_registered_, __COUNTER__) = \
        ::engine::TypeRegistry::Register(::engine::TypeOf<T>());         \
    }
#define CQ_REGISTER_TYPE(T) CQ_REGISTER_COMPONENT(T)
