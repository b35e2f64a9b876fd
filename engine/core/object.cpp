/*
 * Gives each object a slot on construction and frees it on destruction. Freed slots are reused
 * under a new generation: after the object with id {5, 1} dies, the next one may get {5, 2}, and a
 * reference to {5, 1} reads null.
 */
#include "engine/core/object.h"

namespace engine {

Object::Object() : _id(ObjectRegistry::Register(this)) {}

Object::~Object() {
    ObjectRegistry::Unregister(_id);
}

std::vector<ObjectRegistry::Slot>& ObjectRegistry::Slots() {
    static std::vector<Slot> slots(1);  // slot 0 stays empty: the null id
    return slots;
}

std::vector<uint32_t>& ObjectRegistry::FreeList() {
    static std::vector<uint32_t> free;
    return free;
}

ObjectId ObjectRegistry::Register(Object* object) {
    auto& slots = Slots();
    auto& free = FreeList();
    uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    }
    slots[index].object = object;
    return ObjectId{index, slots[index].generation};
}

void ObjectRegistry::Unregister(ObjectId id) {
    auto& slots = Slots();
    if (id.index == 0 || id.index >= slots.size())
        return;
    Slot& slot = slots[id.index];
    // A stale id must not free a slot that has a new owner or list it as free twice.
    if (slot.generation != id.generation)
        return;
    slot.object = nullptr;
    // Raised at release, so old references fail even before the slot is reused.
    ++slot.generation;
    if (slot.generation == 0)
        slot.generation = 1;  // wrapped: 0 never names a live slot
    FreeList().push_back(id.index);
}

size_t ObjectRegistry::LiveCount() {
    size_t count = 0;
    for (const Slot& slot : Slots())
        count += slot.object != nullptr ? 1 : 0;
    return count;
}

}  // namespace engine
