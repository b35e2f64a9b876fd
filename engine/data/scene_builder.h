// Builds scene objects from JSON scene and prefab files.
//
// A scene file is {"objects": [OBJECT, ...]}; a prefab file is {"root": OBJECT}. OBJECT:
//   {"id": "crane", "name": "Crane", "tag": "Player", "layer": 8, "active": true,
//    "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//    "components": [{"type": "Rigidbody", "mass": 3000, "target": "hook"}, ...],
//    "children": [OBJECT, ...]}
// or a prefab instance:
//   {"prefab": "trucks/truck_1", "id": "truck", "position": [...], ...,
//    "overrides": {"": {"TruckScript": {"speed": 2}}, "Cab/Wheel_FL": {"active": false}},
//    "children": [OBJECT, ...]}
// Reference fields hold object ids. Ids inside a prefab instance are seen from outside as
// "truck/wheel"; inside the prefab a plain "wheel" finds its own object first.
//
// Objects are built into a scene that is not active yet, so no component wakes before
// every object and reference exists.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/reflection.h"

namespace engine {

class Engine;
class GameObject;
class Scene;
class Transform;

class SceneBuilder {
  public:
    SceneBuilder(Engine& engine, std::string sceneName);
    ~SceneBuilder();

    // Reads and parses the scene file.
    bool Parse();
    // Builds up to MAXROOTS more root entries; true once every entry is built.
    bool BuildSome(size_t maxRoots);
    // Resolves references between objects. False when anything in the scene was bad.
    bool Finish();
    float Progress() const;
    std::unique_ptr<Scene> TakeScene();
    const std::vector<std::string>& Errors() const { return _context.Errors(); }
    size_t RootEntryCount() const;
    // From now on, loaded values also have their asset names checked against NAMES (not
    // owned): --check-data's extra checks.
    void CheckNamesWith(const AssetNameCheck* names) { _context.names = names; }

    // Builds prefab NAME under PARENT (or as a root of the active scene) and wakes it.
    // nullptr, with the problems logged, when the prefab is missing or bad.
    static GameObject* InstantiatePrefab(Engine& engine, std::string_view name,
                                         Transform* parent = nullptr);
    // Builds prefab NAME without waking anything and discards it; returns the problems
    // (with those of asset names when NAMES is given).
    static std::vector<std::string> CheckPrefab(Engine& engine, std::string_view name,
                                                const AssetNameCheck* names = nullptr);

  private:
    GameObject* Build(const Json& entry, Transform* parent, const std::string& scope,
                      const std::string& file, int depth);
    GameObject* BuildPrefabInstance(const Json& entry, Transform* parent, const std::string& scope,
                                    const std::string& file, int depth);
    void ApplyObjectProperties(GameObject& object, const Json& entry, bool isInstance);
    void ApplyOverrides(GameObject& root, const Json& overrides);
    void AddComponents(GameObject& object, const Json& components);
    const Json* LoadPrefab(const std::string& name, std::string* path);
    void RegisterId(const std::string& scope, const std::string& id, GameObject* object,
                    const std::string& file);
    bool ResolveFixups();

    Engine& _engine;
    std::string _name;
    std::string _file;
    Json _document;
    std::unique_ptr<Scene> _scene;
    size_t _next = 0;
    LoadContext _context;
    std::map<std::string, GameObject*, std::less<>> _ids;
    std::map<std::string, Json, std::less<>> _prefabs;
    int _autoIds = 0;
};

}  // namespace engine
