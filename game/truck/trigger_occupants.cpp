// Arrivals and departures in a trigger area, by collider.
#include "game/truck/trigger_occupants.h"

#include <algorithm>

namespace game {

// Turns collider contacts into arrivals and departures of whole owners, one entry per collider.
// Enter asks HasOwner before it adds an entry and Exit asks after it erases one, so the first
// collider in and the last one out are what get reported. The references in an entry can go null,
// so Enter drops stale entries before it compares.
bool TriggerOccupants::IsGone(const Inside& entry) {
    const engine::Collider* collider = entry.collider.Get();
    return collider == nullptr || !entry.owner || !(collider->Shape() == entry.shape);
}

bool TriggerOccupants::HasOwner(const engine::GameObject* owner) const {
    return std::any_of(_inside.begin(), _inside.end(),
                       [owner](const Inside& entry) { return entry.owner.Get() == owner; });
}

bool TriggerOccupants::DropGone() {
    return std::erase_if(_inside, &TriggerOccupants::IsGone) > 0;
}

bool TriggerOccupants::Enter(engine::GameObject& owner, engine::Collider& collider) {
    DropGone();
    for (const Inside& entry : _inside) {
        if (entry.collider.Get() == &collider)
            return false;  // told twice: already inside
    }
    const bool first = !HasOwner(&owner);
    _inside.push_back({&owner, &collider, collider.Shape()});
    return first;
}

engine::GameObject* TriggerOccupants::Exit(engine::Collider& collider) {
    const auto it = std::find_if(_inside.begin(), _inside.end(), [&](const Inside& entry) {
        return entry.collider.Get() == &collider;
    });
    if (it == _inside.end())
        return nullptr;
    // Read before the erase, which invalidates the iterator. With cab and bed inside, the cab's
    // exit gives null and the bed's gives the truck.
    engine::GameObject* owner = it->owner.Get();
    _inside.erase(it);
    return owner != nullptr && !HasOwner(owner) ? owner : nullptr;
}

bool TriggerOccupants::Contains(const engine::GameObject& owner) const {
    return std::any_of(_inside.begin(), _inside.end(), [&](const Inside& entry) {
        return entry.owner.Get() == &owner && !IsGone(entry);
    });
}

}  // namespace game
