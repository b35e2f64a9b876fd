/*
 * Turns listeners written in scene data into calls that Event::Invoke can make. LoadPersistentCall
 * checks one JSON entry, looks up the method by name and settles where its argument comes from,
 * then registers a fixup, because the target is known only by id at that point. The fixup fills in
 * either target or targetObject, and CallSelf later turns that reference into the pointer the
 * method runs on.
 */
#include "engine/core/event.h"

#include "engine/core/game_object.h"

namespace engine::detail {

namespace {
MethodArgKind KindOf(const Json& value) {
    if (value.is_boolean())
        return MethodArgKind::Bool;
    // Tested before is_number, which also holds for integers: 2 is Int, 2.5 is Float.
    if (value.is_number_integer())
        return MethodArgKind::Int;
    if (value.is_number())
        return MethodArgKind::Float;
    if (value.is_string())
        return MethodArgKind::String;
    return MethodArgKind::None;
}

MethodArg ArgFrom(const Json& value, MethodArgKind kind) {
    switch (kind) {
        case MethodArgKind::Int:
            return value.get<int>();
        case MethodArgKind::Float:
            return value.get<float>();
        case MethodArgKind::Bool:
            return value.get<bool>();
        case MethodArgKind::String:
            return value.get<std::string>();
        case MethodArgKind::None:
            break;
    }
    return {};
}
// The methods a listener may call on a game object itself.
const std::vector<MethodInfo>& GameObjectMethods() {
    // Built once and kept for the whole run, since PersistentCall::method stores the address of an
    // entry.
    static const std::vector<MethodInfo> methods = {
        {"SetActive", MethodArgKind::Bool, [](void* self, const MethodArg& arg) {
             // With no bool in arg the pointer is null and the object is switched off.
             const bool* value = std::get_if<bool>(&arg);
             static_cast<GameObject*>(self)->SetActive(value != nullptr && *value);
         }}};
    return methods;
}

const MethodInfo* FindGameObjectMethod(std::string_view name) {
    for (const MethodInfo& method : GameObjectMethods())
        if (method.name == name)
            return &method;
    return nullptr;
}

constexpr std::string_view kGameObjectTarget = "GameObject";
}  // namespace

void* CallSelf(const PersistentCall& call) {
    if (GameObject* object = call.targetObject.Get())
        return object;
    // Methods take a void*, so the component pointer first goes through its type's selfOf. Invoke
    // skips the call on null.
    Component* target = call.target.Get();
    return target != nullptr ? target->Type().selfOf(target) : nullptr;
}

// On false the entry stays in the event's list, but no fixup was added, so its target stays empty
// and Invoke passes over it.
bool LoadPersistentCall(const Json& j, PersistentCall& call, MethodArgKind eventArg, LoadContext& c,
                        std::string_view field) {
    if (!j.is_object() || !j.contains("target") || !j["target"].is_string() ||
        !j.contains("component") || !j["component"].is_string() || !j.contains("method") ||
        !j["method"].is_string()) {
        c.Error(field,
                "a listener is {\"target\": id, \"component\": \"Type\", \"method\": \"Name\"}");
        return false;
    }
    call.targetId = j["target"].get<std::string>();
    call.componentType = j["component"].get<std::string>();
    std::string methodName = j["method"].get<std::string>();
    const bool onObject = call.componentType == kGameObjectTarget;
    const TypeInfo* type = onObject ? nullptr : TypeRegistry::Find(call.componentType);
    if (!onObject && (type == nullptr || !type->isComponent)) {
        c.Error(field, "unknown component type \"" + call.componentType + "\"");
        return false;
    }
    const MethodInfo* method =
        onObject ? FindGameObjectMethod(methodName) : type->FindMethod(methodName);
    if (method == nullptr) {
        std::string known;
        for (const MethodInfo& info : onObject ? GameObjectMethods() : type->methods)
            known += (known.empty() ? "" : ", ") + info.name;
        c.Error(field, call.componentType + " has no method \"" + methodName +
                           "\" (methods: " + (known.empty() ? "none" : known) + ")");
        return false;
    }
    call.method = method;
    if (j.contains("arg")) {
        // A whole number is accepted for a Float method: 2 has kind Int and is stored as 2.0f. The
        // reverse, 2.5 for an Int method, is an error.
        if (KindOf(j["arg"]) != method->argKind &&
            !(method->argKind == MethodArgKind::Float && j["arg"].is_number())) {
            c.Error(field, call.componentType + "." + methodName + " does not take the argument " +
                               j["arg"].dump());
            return false;
        }
        call.fixedArg = ArgFrom(j["arg"], method->argKind);
    } else if (method->argKind != MethodArgKind::None) {
        // Without "arg" the event itself must supply the value, and the kinds must be equal: an
        // Int event does not feed a Float method.
        if (method->argKind != eventArg) {
            c.Error(field, call.componentType + "." + methodName + " needs an \"arg\"");
            return false;
        }
        call.dynamicArg = true;
    }
    const TypeInfo* wanted = type;
    // The fixup keeps the address of call, so the entry must not move before fixups run.
    // FieldCodec sizes the vector before it loads the entries.
    PersistentCall* target = &call;
    c.AddFixup(field, call.targetId, [target, wanted](GameObject* object) -> std::string {
        if (object == nullptr)
            return "a listener needs a target object";
        if (wanted == nullptr) {
            target->targetObject = object;
            return {};
        }
        for (const auto& component : object->Components()) {
            // Exact type only: a component of a derived type does not match, and the first of
            // several duplicates wins.
            if (&component->Type() == wanted) {
                target->target = component.get();
                return {};
            }
        }
        return "the object has no " + wanted->name + " component";
    });
    return true;
}

// Written from the stored names, not the live references, so a target that is gone still dumps its
// id and type.
Json DumpPersistentCall(const PersistentCall& call) {
    Json out;
    out["target"] = call.targetId;
    out["component"] = call.componentType;
    out["method"] = call.method != nullptr ? call.method->name : "";
    return out;
}

}  // namespace engine::detail
