// Engine::Instantiate: a deep copy of an object tree through the reflected fields, with
// references inside the tree pointing at the copies.
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object_copy.h"

namespace engine {

namespace {
// Links a component to its copy so that fields can be filled in a second pass.
struct ClonePair {
    const Component* original;
    Component* copy;
};

// First pass: creates the objects and components and maps them, but leaves the components' fields
// alone. A parent is made before its children because they attach to its new transform. SCENE is
// used only when PARENT is null and must not be null then.
GameObject* CloneTree(Engine& engine, const GameObject& original, Transform* parent, Scene* scene,
                      CloneContext& context, std::vector<ClonePair>& pairs) {
    GameObject* copy = parent != nullptr ? engine.CreateGameObject(original.Name(), parent)
                                         : engine.CreateGameObject(original.Name(), *scene);
    context.Map(&original, copy);
    context.Map(original.transform, copy->transform);
    copy->tag = original.tag;
    copy->SetLayer(original.Layer());
    copy->SetActive(original.ActiveSelf());
    copy->transform->SetLocalPosition(original.transform->LocalPosition());
    copy->transform->SetLocalRotation(original.transform->LocalRotation());
    copy->transform->SetLocalScale(original.transform->LocalScale());
    for (const auto& component : original.Components()) {
        // The new object already has its transform, mapped and filled above.
        if (component.get() == original.transform)
            continue;
        const TypeInfo& type = component->Type();
        if (type.create == nullptr) {
            Debug::LogError("Instantiate: " + type.name + " on '" + original.Name() +
                            "' cannot be copied (no default constructor)");
            continue;
        }
        Component* made = copy->AddComponent(type);
        if (made == nullptr)
            continue;
        context.Map(component.get(), made);
        pairs.push_back({component.get(), made});
    }
    for (const auto& child : original.Children()) {
        // Skips a destroyed child that is still listed, together with everything below it.
        if (!child->IsDestroyed())
            CloneTree(engine, *child, copy->transform, scene, context, pairs);
    }
    return copy;
}
}  // namespace

GameObject* CopyObjectTree(Engine& engine, const GameObject& original, Transform* parent,
                           Scene* scene, CloneContext& context) {
    std::vector<ClonePair> pairs;
    GameObject* copy = CloneTree(engine, original, parent, scene, context, pairs);
    // Second pass, run only once the whole tree is mapped: a root field may refer to a component
    // on a child, which had no copy yet while the root was being built.
    for (const ClonePair& pair : pairs) {
        const TypeInfo& type = pair.copy->Type();
        void* target = type.selfOf(pair.copy);
        const void* source = type.constSelfOf(pair.original);
        for (const FieldInfo& field : type.fields)
            field.copy(target, source, context);
    }
    return copy;
}

GameObject* Engine::Instantiate(const GameObject& original, Transform* parent) {
    if (original.IsDestroyed()) {
        Debug::LogError("Instantiate: '" + original.Name() + "' is destroyed");
        return nullptr;
    }
    // A local scene, so the copy has to leave it through Adopt before this function returns.
    Scene holder("instantiate");  // never activated: nothing wakes until the copy is complete
    CloneContext context;
    GameObject* copy = CopyObjectTree(*this, original, nullptr, &holder, context);
    copy->SetName(original.Name() + "(Clone)");
    if (parent == nullptr) {
        // CloneTree copied local values, which are wrong for a root whose original had a parent.
        // With a plain parent at x = 10 and a local x of 2, the copy would land at 2; the world
        // position puts it at 12. Under a given parent the local values are kept, so the copy sits
        // relative to that parent.
        copy->transform->SetPosition(original.transform->Position());
        copy->transform->SetRotation(original.transform->Rotation());
    }
    // Comes last because the copy may wake here and must already have its name, fields and place.
    Adopt(*copy, parent);
    return copy;
}

}  // namespace engine
