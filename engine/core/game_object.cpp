/*
 * Builds and edits the tree of game objects, where each object is owned by one list: its parent's
 * children or its scene's roots. Moving an object takes its unique_ptr out of one list and puts it
 * into another, then updates the parent and scene pointers. Activity is not worked out here: after
 * a change of switch or parent the engine is asked to refresh it, and a component added to an
 * active object is woken at once.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

GameObject::GameObject(Engine& engine, std::string name) : _engine(&engine) {
    SetName(std::move(name));
    // Set up by hand because Attach refuses a Transform. It becomes the first component, and every
    // later one receives this pointer.
    auto t = std::make_unique<Transform>();
    Transform* raw = t.get();
    raw->gameObject = this;
    raw->transform = raw;
    raw->_type = &TypeOf<Transform>();
    _components.push_back(std::move(t));
    transform = raw;
}

GameObject::~GameObject() {
    // Children first, then components (the transform last), so nothing sees a half-gone parent.
    _children.clear();
    while (!_components.empty())
        _components.pop_back();
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Debug::LogError("SetLayer: layer " + std::to_string(layer) + " of '" + Name() +
                        "' is outside 0-31; the layer is left at " + std::to_string(_layer));
        return;
    }
    _layer = layer;
}

// Changes only this object's own switch; the engine then refreshes the resulting state. Setting
// the same value again does nothing.
void GameObject::SetActive(bool value) {
    if (_destroyed || _activeSelf == value)
        return;
    _activeSelf = value;
    _engine->RefreshActiveState(*this);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (!type.isComponent || type.create == nullptr) {
        Debug::LogError("AddComponent: '" + type.name +
                        "' is not a component type that can be created");
        return nullptr;
    }
    return Attach(type.create(), type);
}

// Takes ownership: a refused component is deleted on return and the caller gets null. On an
// inactive object the component is stored without Awake being called here.
Component* GameObject::Attach(std::unique_ptr<Component> component, const TypeInfo& type) {
    if (_destroyed) {
        Debug::LogError("AddComponent: '" + Name() + "' is being destroyed; " + type.name +
                        " not added");
        return nullptr;
    }
    if (&type == &TypeOf<Transform>()) {
        Debug::LogError("AddComponent: '" + Name() + "' already has its Transform");
        return nullptr;
    }
    Component* raw = component.get();
    // These links are set before Awake, so Awake can already use gameObject, transform and sibling
    // look-ups.
    raw->gameObject = this;
    raw->transform = transform;
    raw->_type = &type;
    _components.push_back(std::move(component));
    if (_activeInHierarchy) {
        raw->_awoken = true;
        raw->Awake();
        // Awake may have destroyed the component, which must then not be enabled.
        if (!raw->_destroyed)
            _engine->RefreshEnabledState(*raw);
    }
    return raw;
}

std::string GameObject::Path() const {
    std::string path = Name();
    for (const GameObject* node = _parent; node != nullptr; node = node->_parent)
        path = node->Name() + "/" + path;
    return path;
}

void GameObject::SetSceneRecursive(Scene* scene) {
    _scene = scene;
    for (auto& child : _children)
        child->SetSceneRecursive(scene);
}

const std::vector<std::unique_ptr<GameObject>>& GameObject::RootsOf(const GameObject& object) {
    // A shared empty list, so an object without a scene still yields a valid reference.
    static const std::vector<std::unique_ptr<GameObject>> none;
    return object._scene != nullptr ? object._scene->_roots : none;
}

std::unique_ptr<GameObject> GameObject::DetachSelf() {
    // With neither parent nor scene, _children serves only as a marker for "no owning list", and
    // null is returned.
    auto& siblings =
        _parent != nullptr ? _parent->_children : (_scene != nullptr ? _scene->_roots : _children);
    if (&siblings == &_children)
        return nullptr;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [this](const auto& item) { return item.get() == this; });
    if (it == siblings.end())
        return nullptr;
    // Ownership passes to the caller; dropping the result deletes the object and its children. The
    // scene pointer is left as it was.
    std::unique_ptr<GameObject> self = std::move(*it);
    siblings.erase(it);
    _parent = nullptr;
    return self;
}

// A null newParent makes the object a root of its current scene. It lands at the end of the new
// list, even when the parent is unchanged.
void GameObject::Reparent(GameObject& object, GameObject* newParent) {
    Scene* targetScene = newParent != nullptr ? newParent->_scene : object._scene;
    std::unique_ptr<GameObject> self = object.DetachSelf();
    if (!self)
        return;
    if (newParent != nullptr) {
        object._parent = newParent;
        newParent->_children.push_back(std::move(self));
    } else {
        object._parent = nullptr;
        targetScene->_roots.push_back(std::move(self));
    }
    object.SetSceneRecursive(targetScene);
    // Comes last, when the new parent and scene are in place for the engine to read.
    object._engine->RefreshActiveState(object);
}

// The index counts positions after the object is taken out: in A, B, C, moving A to 2 gives B, C,
// A. Larger values are clamped to the end, negative ones to the front.
void GameObject::MoveSibling(GameObject& object, int index) {
    auto& siblings = object._parent != nullptr ? object._parent->_children : object._scene->_roots;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [&](const auto& item) { return item.get() == &object; });
    if (it == siblings.end())
        return;
    // Moved out before the erase, which would otherwise delete the object.
    std::unique_ptr<GameObject> self = std::move(*it);
    siblings.erase(it);
    int clamped = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + clamped, std::move(self));
}

}  // namespace engine
