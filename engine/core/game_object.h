// GameObject: a named node of a scene with a transform, a tag, a layer, an active switch
// and components. It owns its children and its components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"

namespace engine {

class Scene;
struct TypeInfo;

class GameObject : public Object {
  public:
    GameObject(Engine& engine, std::string name);
    ~GameObject() override;

    Transform* transform = nullptr;
    std::string tag = "Untagged";

    int Layer() const { return _layer; }
    // Layers are 0-31; another value is refused with a logged error.
    void SetLayer(int layer);
    bool CompareTag(std::string_view value) const { return tag == value; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool value);

    template <class T>
    T* AddComponent();
    // For scene data: adds a component of a registered type (nullptr for abstract types).
    Component* AddComponent(const TypeInfo& type);

    template <class T>
    T* GetComponent() const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return _children; }
    GameObject* Parent() const { return _parent; }
    Engine& GetEngine() const { return *_engine; }
    Scene* GetScene() const { return _scene; }
    bool IsDestroyed() const { return _destroyed; }

    // "Root/Child/Grandchild" within its scene.
    std::string Path() const;

  private:
    friend class Engine;
    friend class Transform;
    friend class Scene;
    Component* Attach(std::unique_ptr<Component> component, const TypeInfo& type);
    // Hierarchy edits, through Transform (which keeps the world pose).
    static void Reparent(GameObject& object, GameObject* newParent);
    static const std::vector<std::unique_ptr<GameObject>>& RootsOf(const GameObject& object);
    static void MoveSibling(GameObject& object, int index);
    std::unique_ptr<GameObject> DetachSelf();
    void SetSceneRecursive(Scene* scene);
    template <class T, class Visit>
    static bool VisitChildren(const GameObject& root, bool includeInactive, Visit&& visit);

    Engine* _engine;
    Scene* _scene = nullptr;
    GameObject* _parent = nullptr;
    std::vector<std::unique_ptr<GameObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _destroyed = false;       // taken apart at the end of this frame
    bool _destroyPending = false;  // queued for that
};

}  // namespace engine

#include "engine/core/type_of.h"

namespace engine {

template <class T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T*>(Attach(std::make_unique<T>(), TypeOf<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
    const TypeInfo* exact = &TypeOf<T>();
    for (const auto& component : _components) {
        if (component->_destroyed)
            continue;
        if (component->_type == exact)
            return static_cast<T*>(component.get());
    }
    // A final type has no subclasses, so a miss needs no cast search (per-frame look-ups of
    // absent components stay a pointer compare per component).
    if constexpr (std::is_polymorphic_v<T> && !std::is_final_v<T>) {
        for (const auto& component : _components) {
            if (component->_destroyed)
                continue;
            if (T* match = dynamic_cast<T*>(component.get()))
                return match;
        }
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    for (const auto& component : _components) {
        if (component->_destroyed)
            continue;
        if (T* match = dynamic_cast<T*>(component.get()))
            out.push_back(match);
    }
}

// The one rule of finding components by type, for GetComponentInChildren and the engine's
// FindObjectOfType alike: the component's own switch does not matter, the object's
// activity does unless INCLUDEINACTIVE, and what is being destroyed is skipped.
template <class T, class Visit>
bool GameObject::VisitChildren(const GameObject& root, bool includeInactive, Visit&& visit) {
    if (root._destroyed || (!includeInactive && !root._activeInHierarchy))
        return true;
    for (const auto& component : root._components) {
        if (component->_destroyed)
            continue;
        if (T* match = dynamic_cast<T*>(component.get())) {
            if (!visit(match))
                return false;
        }
    }
    for (const auto& child : root._children) {
        if (!VisitChildren<T>(*child, includeInactive, visit))
            return false;
    }
    return true;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    VisitChildren<T>(*this, includeInactive, [&](T* match) {
        found = match;
        return false;
    });
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    VisitChildren<T>(*this, includeInactive, [&](T* match) {
        found.push_back(match);
        return true;
    });
    return found;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* node = this; node != nullptr; node = node->_parent) {
        if (T* match = node->GetComponent<T>())
            return match;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject->GetComponentInParent<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace engine
