// Named data assets: assets/resources/NAME.json holds {"type": "TypeName", "data": {...}}
// and loads into the reflected record of that type, once, kept for the run.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/type_of.h"

namespace engine {

class Engine;

class Resources {
  public:
    explicit Resources(Engine& engine) : _engine(engine) {}

    // The asset NAME as a T, or nullptr with the problems logged (missing file, wrong
    // type, bad fields). Kept until Unload.
    template <class T>
    T* Load(std::string_view name);
    void Unload(std::string_view name) { _cache.erase(std::string(name)); }

    // Reads the asset into a fresh object of its declared type without caching it and
    // runs the type's extra checks; returns the problems (empty when it is clean). With
    // NAMES, the asset names its fields hold are checked too (--check-data).
    std::vector<std::string> Check(std::string_view name, const AssetNameCheck* names = nullptr);
    // The asset NAME read into a fresh T as Load reads it, but neither kept nor logged:
    // nullptr with PROBLEMS filled when it cannot be read (checks that go on to read it).
    template <class T>
    std::shared_ptr<T> Read(std::string_view name, std::vector<std::string>& problems);

    std::string PathOf(std::string_view name) const;

    // Extra checks for a record type, run by Check (for example: scene names exist).
    using Validator =
        std::function<void(const void* asset, Engine& engine, std::vector<std::string>& problems)>;
    static void RegisterValidator(std::string typeName, Validator validator);

  private:
    struct Entry {
        const TypeInfo* type;
        std::shared_ptr<void> object;
    };
    bool ReadInto(std::string_view name, const TypeInfo* expected, std::shared_ptr<void>& object,
                  std::vector<std::string>& problems, const TypeInfo** declared,
                  const AssetNameCheck* names = nullptr);
    static std::map<std::string, Validator, std::less<>>& Validators();

    Engine& _engine;
    std::map<std::string, Entry, std::less<>> _cache;
};

template <class T>
T* Resources::Load(std::string_view name) {
    const TypeInfo& type = TypeOf<T>();
    auto it = _cache.find(name);
    if (it != _cache.end()) {
        if (it->second.type == &type)
            return static_cast<T*>(it->second.object.get());
        Debug::LogError("Resources.Load: '" + std::string(name) + "' is a " +
                        it->second.type->name + ", not a " + type.name);
        return nullptr;
    }
    std::shared_ptr<void> object = std::make_shared<T>();
    std::vector<std::string> problems;
    if (!ReadInto(name, &type, object, problems, nullptr)) {
        for (const std::string& problem : problems)
            Debug::LogError(problem);
        return nullptr;
    }
    T* raw = static_cast<T*>(object.get());
    _cache.emplace(std::string(name), Entry{&type, std::move(object)});
    return raw;
}

template <class T>
std::shared_ptr<T> Resources::Read(std::string_view name, std::vector<std::string>& problems) {
    std::shared_ptr<void> object = std::make_shared<T>();
    if (!ReadInto(name, &TypeOf<T>(), object, problems, nullptr))
        return nullptr;
    return std::static_pointer_cast<T>(object);
}

}  // namespace engine
