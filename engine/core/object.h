// Object identity and weak references. Every engine object (game objects, components,
// assets that scenes refer to) registers in one table of slots; a `Ref<T>` names a slot
// and the generation it was taken at, so it reads null once the object is gone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

struct ObjectId {
    uint32_t index = 0;  // 0 is the null id
    uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
};

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    ObjectId Id() const { return _id; }

  private:
    std::string _name;
    ObjectId _id;
};

// The slot table behind `Ref<T>`. Main thread only.
class ObjectRegistry {
  public:
    static ObjectId Register(Object* object);
    static void Unregister(ObjectId id);
    static Object* Resolve(ObjectId id) {
        const auto& slots = Slots();
        if (id.index == 0 || id.index >= slots.size())
            return nullptr;
        const Slot& slot = slots[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }
    static size_t LiveCount();

  private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    static std::vector<Slot>& Slots();
    static std::vector<uint32_t>& FreeList();
};

// A weak handle to an engine object. Cheap to copy and to test; never dangles.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : _id(object != nullptr ? object->Id() : ObjectId{}) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return static_cast<T*>(ObjectRegistry::Resolve(_id)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    ObjectId Id() const { return _id; }
    void Reset() { _id = {}; }

  private:
    ObjectId _id;
};

}  // namespace engine
