// The behaviours visited by one per-frame callback, in the order they started. Removal
// leaves a hole that is swept after the pass, so a list is never changed while walked.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Behaviour;

class UpdateList {
  public:
    explicit UpdateList(int kind) : _kind(kind) {}
    void Add(Behaviour& behaviour);
    void Remove(Behaviour& behaviour);
    void Sweep();
    size_t Size() const { return _items.size(); }
    Behaviour* At(size_t index) const { return _items[index]; }
    void Reserve(size_t count) { _items.reserve(count); }

  private:
    int _kind;
    std::vector<Behaviour*> _items;
    size_t _holes = 0;
};

}  // namespace engine
