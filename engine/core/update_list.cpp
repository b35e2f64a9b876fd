/*
 * Stores each behaviour's index in its own _slot entry for this list's kind, so Add can ignore
 * duplicates and Remove needs no search.
 */
#include "engine/core/update_list.h"

#include "engine/core/behaviour.h"

namespace engine {

void UpdateList::Add(Behaviour& behaviour) {
    if (behaviour._slot[_kind] >= 0)
        return;
    behaviour._slot[_kind] = static_cast<int>(_items.size());
    _items.push_back(&behaviour);
}

void UpdateList::Remove(Behaviour& behaviour) {
    int slot = behaviour._slot[_kind];
    if (slot < 0)
        return;
    _items[slot] = nullptr;
    behaviour._slot[_kind] = -1;
    ++_holes;
}

void UpdateList::Sweep() {
    if (_holes == 0)
        return;
    // Compacts in place, keeping order: [A, null, C] becomes [A, C], and C's slot goes from 2 to
    // 1.
    size_t out = 0;
    for (Behaviour* behaviour : _items) {
        if (behaviour == nullptr)
            continue;
        behaviour->_slot[_kind] = static_cast<int>(out);
        _items[out++] = behaviour;
    }
    _items.resize(out);
    _holes = 0;
}

}  // namespace engine
