// Authored calls of UI events: found by method name on the target's components.
#include "engine/ui/ui_event.h"

#include "engine/core/log.h"

namespace engine {

// Resolves calls authored in scene data to methods on the target's components, and either runs
// them or only checks that they resolve. Running and checking share ForEachMethod, so both apply
// the same rules for the target, the component filter and the method name. ArgumentFor then picks
// what a method receives, and Who names the raiser in the logged errors.
CQ_REGISTER_TYPE(AuthoredCall)

namespace {

std::string Who(const Object& raisedBy) {
    if (const auto* component = dynamic_cast<const Component*>(&raisedBy))
        return component->Type().name + " on '" + component->gameObject->Path() + "'";
    return "'" + raisedBy.Name() + "'";
}

// The method's declared kind decides, not the event's. A slider raising 0.5 passes 0.5 to a float
// method, while an int method on the same call gets intArgument, since no conversion between kinds
// is tried.
MethodArg ArgumentFor(const AuthoredCall& call, const MethodInfo& method, const MethodArg& value) {
    switch (method.argKind) {
        case MethodArgKind::None:
            return {};
        case MethodArgKind::Float:
            if (const float* f = std::get_if<float>(&value))
                return *f;
            return call.floatArgument;
        case MethodArgKind::Bool:
            if (const bool* b = std::get_if<bool>(&value))
                return *b;
            return call.boolArgument;
        case MethodArgKind::Int:
            if (const int* i = std::get_if<int>(&value))
                return *i;
            return call.intArgument;
        case MethodArgKind::String:
            return call.stringArgument;
    }
    return {};
}

// Calls VISIT(component, method) for each component of the target that has the method.
template <class Visit>
int ForEachMethod(const AuthoredCall& call, GameObject& target, Visit&& visit) {
    int found = 0;
    // The size and the component are read again on each pass, because VISIT runs arbitrary methods
    // that may add components to the target.
    for (size_t i = 0; i < target.Components().size(); ++i) {
        Component* component = target.Components()[i].get();
        const TypeInfo& type = component->Type();
        // An empty component name matches every type; otherwise the registered type name must be
        // equal, so a base type's name does not select its derived types.
        if (!call.component.empty() && type.name != call.component)
            continue;
        if (const MethodInfo* method = type.FindMethod(call.method)) {
            ++found;
            visit(*component, *method);
        }
    }
    return found;
}

}  // namespace

bool RunAuthoredCall(const AuthoredCall& call, const MethodArg& value, const Object& raisedBy) {
    GameObject* target = call.target.Get();
    if (target == nullptr) {
        Debug::LogError("UI event of " + Who(raisedBy) + ": the target of '" + call.method +
                        "' is missing (destroyed, or not set in the scene data)");
        return false;
    }
    // Every matching component is called, not just the first; the count only tells whether there
    // was one.
    int found = ForEachMethod(call, *target, [&](Component& component, const MethodInfo& method) {
        method.call(component.Type().selfOf(&component), ArgumentFor(call, method, value));
    });
    if (found == 0) {
        Debug::LogError("UI event of " + Who(raisedBy) + ": '" + target->Path() +
                        "' has no component with a method '" + call.method + "'" +
                        (call.component.empty() ? "" : " on " + call.component));
        return false;
    }
    return true;
}

bool CheckAuthoredCalls(const std::vector<AuthoredCall>& calls, const Object& raisedBy,
                        const char* eventName) {
    bool fine = true;
    for (const AuthoredCall& call : calls) {
        GameObject* target = call.target.Get();
        if (target == nullptr) {
            Debug::LogError(std::string(eventName) + " of " + Who(raisedBy) + ": a call to '" +
                            call.method + "' has no target");
            fine = false;
            continue;
        }
        // The empty visitor makes this a lookup only: nothing is called, and the loop goes on
        // after a failure so that one pass reports every broken call.
        if (ForEachMethod(call, *target, [](Component&, const MethodInfo&) {}) == 0) {
            Debug::LogError(std::string(eventName) + " of " + Who(raisedBy) + ": '" +
                            target->Path() + "' has no component with a method '" + call.method +
                            "'");
            fine = false;
        }
    }
    return fine;
}

}  // namespace engine
