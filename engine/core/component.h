// Component: a piece of behaviour or data attached to a game object. Lifecycle hooks
// (called by the engine, never by game code):
//   Awake      once, when the object is first active in the hierarchy
//   OnEnable   every time the component becomes enabled and active in the hierarchy
//   OnDisable  every time it stops being so (also before OnDestroy)
//   OnDestroy  once, when it is destroyed (only if it was awoken)
// Overrides are public so the engine can see which hooks a type uses.
#pragma once

#include <vector>

#include "engine/core/object.h"

namespace engine {

class Engine;
class GameObject;
class Transform;
struct TypeInfo;

class Component : public Object {
  public:
    GameObject* gameObject = nullptr;  // set on attach; the owner outlives the component
    Transform* transform = nullptr;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    Engine& GetEngine() const;
    const TypeInfo& Type() const { return *_type; }
    bool IsActiveAndEnabled() const { return _activeEnabled; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  protected:
    bool _enabled = true;  // only behaviours expose a switch

  private:
    friend class Engine;
    friend class GameObject;
    const TypeInfo* _type = nullptr;
    bool _awoken = false;
    bool _activeEnabled = false;  // last state told through OnEnable/OnDisable
    bool _destroyed = false;
};

}  // namespace engine
