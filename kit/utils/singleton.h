// Singleton<T>: base of the kit's scene-wide managers (`class AFHelper : public
// Singleton<AFHelper>`). The first component of T to wake registers itself and runs
// OnAwakened(); a second one waking while the first is alive destroys its own object. That
// object is switched off first: destruction waits for the end of the frame, and a copy of
// a manager prefab (the main scene's, when the splash's copy was kept) must not wake or
// start its other components in the meantime (a second push start-up, say).
//
// Instance() returns the registered component, as a Ref that reads null once it is
// destroyed. While nothing has ever been stored it first searches the loaded scenes for an
// active component of T (one that may not have woken yet) and stores what it finds; once a
// reference is stored it never searches again, so a destroyed registrant is replaced only
// by the next component of T that wakes. Registrations live in the run's engine (one per
// Kite::Services binding); Instance() needs the binding, the wake rule does not.
#pragma once

#include <typeindex>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "kit/utils/kite_services.h"
#include "kit/utils/singleton_registry.h"

namespace Game::Scripts::Utils {

template <class T>
class Singleton : public engine::Behaviour {
  public:
    static engine::Ref<T> Instance();

  protected:
    // Runs once, when this component wakes and becomes the registered instance. Overrides
    // call the base first.
    virtual void OnAwakened() {}

  private:
    // The wake rule; deriving types put their start-up work in OnAwakened instead.
    void Awake() final;

    static engine::Ref<T> Stored(const Kite::SingletonRegistry::Slot& slot) {
        return engine::Ref<T>(static_cast<T*>(slot.instance.Get()));
    }
    static T* FindActive(engine::Engine& engine);
};

template <class T>
engine::Ref<T> Singleton<T>::Instance() {
    engine::Engine* engine = Kite::Services::Engine("Singleton.Instance");
    if (engine == nullptr)
        return nullptr;
    auto& slot = engine->GetOrAddModule<Kite::SingletonRegistry>().SlotOf(typeid(T));
    if (!slot.HoldsReference())
        slot.instance = FindActive(*engine);
    return Stored(slot);
}

template <class T>
void Singleton<T>::Awake() {
    auto& slot = GetEngine().GetOrAddModule<Kite::SingletonRegistry>().SlotOf(typeid(T));
    engine::Component* current = slot.instance.Get();  // null when empty or destroyed
    if (current == nullptr) {
        slot.instance = this;
        OnAwakened();
    } else if (current != this) {
        gameObject->SetActive(false);
        GetEngine().Destroy(gameObject);
    }
    // Found by an Instance lookup before waking: keeps the registration, no OnAwakened.
}

template <class T>
T* Singleton<T>::FindActive(engine::Engine& engine) {
    // "Active" as authored: the object and its parents switched on, the component enabled.
    // An object whose activation is under way counts, so a lookup made from another
    // component's Awake finds a manager that has not woken yet.
    for (T* candidate : engine.FindObjectsOfType<T>(true)) {
        bool active = candidate->IsEnabled();
        for (engine::GameObject* node = candidate->gameObject; active && node != nullptr;
             node = node->Parent())
            active = node->ActiveSelf() && !node->IsDestroyed();
        if (active)
            return candidate;
    }
    return nullptr;
}

}  // namespace Game::Scripts::Utils
