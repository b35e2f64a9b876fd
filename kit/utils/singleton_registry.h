// Where Singleton<T> and the kit's other self-registering managers keep their registered
// instance: one engine module per run, so registrations end with the run (and each test
// starts with none). Kit-internal.
#pragma once

#include <typeindex>
#include <unordered_map>

#include "engine/core/component.h"
#include "engine/core/engine_module.h"
#include "engine/core/object.h"

namespace Kite {

class SingletonRegistry final : public engine::EngineModule {
  public:
    struct Slot {
        // As assigned; reads null once the object is destroyed.
        engine::Ref<engine::Component> instance;
        // An object was stored here at some time (the plain reference test: a destroyed
        // registrant still counts as set, so lookups do not search again).
        bool HoldsReference() const { return instance.Id().index != 0; }
    };

    Slot& SlotOf(std::type_index type) { return _slots[type]; }

  private:
    std::unordered_map<std::type_index, Slot> _slots;
};

}  // namespace Kite
