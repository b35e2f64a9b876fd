// Builds scene objects from JSON scene and prefab files.
//
// A scene file is {"objects": [OBJECT, ...]}; a prefab file is {"root": OBJECT}. OBJECT:
//   {"id": "crane", "name": "Crane", "tag": "Player", "layer": 8, "active": true,
//    "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//    "components": [{"type": "Rigidbody", "mass": 3000, "target": "hook"}, ...],
//    "children": [OBJECT, ...]}
// or a prefab instance: a copy of the prefab with the instance's changes.
//   {"prefab": "trucks/truck_1", "id": "truck", "position": [0, 0, 12],
//    "components": [COMPONENT, ...],          added to the instance's root
//    "children": [OBJECT, ...],               added under the instance's root
//    "overrides": {
//      "": {"TruckScript": {"speed": 2}},     the root itself
//      "Cab/Wheel_FL": {                      an object inside, by names from the root
//        "active": false, "position": [...],  its own keys (name, tag, layer, active,
//                                             position, rotation, scale)
//        "WheelCollider": {"radius": 0.6},    fields of its component of that type
//        "MeshRenderer[1]": {...},            the second of two components of one type
//        "AudioSource": null,                 removes that component
//        "Horn": {"enabled": false},          a behaviour switched off
//        "components": [COMPONENT, ...],      components added to it
//        "children": [OBJECT, ...]},          children added under it
//      "Lights/Beacon": null}}                removes that object with its children
//                                             (refused while the prefab still refers to it;
//                                             an override may point the reference elsewhere)
// Overrides apply in the order of their paths, so a path's changes come before its
// children's. A list in an override replaces the prefab's list whole, at any
// length; a record is changed field by field.
//
// A prefab variant is a prefab whose root is an instance of another prefab: it holds only
// what differs from its base, and may be the base of further variants.
//   {"root": {"prefab": "trucks/base_truck", "name": "Truck5",
//             "overrides": {"": {"Rigidbody": {"mass": 4200}}}, "children": [...]}}
// The base's ids are the variant's own ("wheel_fl", not "base#1/wheel_fl").
//
// Reference fields hold object ids. Ids inside a prefab instance are seen from outside as
// "truck/wheel"; inside the prefab, and in the instance's overrides, a plain "wheel"
// finds the instance's own object first. Objects a file adds to an instance (children,
// including those added under a path) carry that file's ids.
//
// Refused, with file, object and path named: an override path that names no object, a
// component type that does not exist or that the object does not have, a prefab that
// contains itself (directly or through others), prefab names with ".." or a leading "/",
// objects nested more than kMaxObjectDepth deep.
//
// Prefabs are read, parsed and built once per run (engine/data/prefab_library.h); an
// instance is a copy of that build. Objects are built into a scene that is not active yet,
// so no component wakes before every object and reference exists.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/reflection.h"
#include "engine/data/prefab_library.h"

namespace engine {

class Component;
class Engine;
class GameObject;
class Scene;
class Transform;

class SceneBuilder {
  public:
    // Levels of objects inside objects (prefab instances included) a file may build.
    static constexpr int kMaxObjectDepth = 64;
    // Prefabs inside prefabs.
    static constexpr int kMaxPrefabDepth = 16;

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
    // The scene being built, not active (nothing in it has woken), or null before Parse
    // and after TakeScene: checks read what the file built.
    const Scene* BuiltScene() const { return _scene.get(); }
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

    // Builds the template of prefab NAME from its file (PrefabLibrary's part).
    static std::unique_ptr<PrefabLibrary::Template> BuildTemplate(Engine& engine,
                                                                  std::string_view name,
                                                                  const AssetNameCheck* names);

  private:
    GameObject* Build(const Json& entry, Transform* parent, const std::string& scope,
                      const std::string& file, int depth);
    GameObject* BuildPrefabInstance(const Json& entry, Transform* parent, const std::string& scope,
                                    const std::string& file, int depth, bool variantRoot);
    const PrefabLibrary::Template* FindPrefab(const std::string& name, const std::string& file);
    GameObject* CopyTemplate(const PrefabLibrary::Template& prefab, Transform* parent,
                             const std::string& innerScope, const std::string& file);
    void ApplyObjectProperties(GameObject& object, const Json& entry);
    void ApplyOverrides(GameObject& root, const Json& overrides, const std::string& scope,
                        const std::string& file);
    void ApplyOverride(GameObject& object, const Json& change, const std::string& scope,
                       const std::string& file);
    void AddComponents(GameObject& object, const Json& components);
    void AddChildren(GameObject& object, const Json& children, const std::string& scope,
                     const std::string& file, int depth);
    // Takes OBJECT (or COMPONENT) out of the build, with its ids and pending references;
    // FILE's override at PATH removed it.
    void RemoveObject(GameObject& object, const std::string& file, const std::string& path);
    void RemoveComponent(Component& component, const std::string& file, const std::string& key);
    // Refuses what the build still refers to after an override removed it: it would read
    // null, as if the data had said nothing.
    void RefuseReferencesToRemoved();
    void RegisterId(const std::string& scope, const std::string& id, GameObject* object,
                    const std::string& file);
    bool ResolveFixups();
    // Runs the reference checks of the components this file loaded (after ResolveFixups).
    void RunLinkChecks();

    Engine& _engine;
    std::string _name;
    std::string _file;
    Json _document;
    std::unique_ptr<Scene> _scene;
    size_t _next = 0;
    LoadContext _context;
    std::map<std::string, GameObject*, std::less<>> _ids;
    std::set<std::string, std::less<>> _refusedPrefabs;  // reported once per file built
    std::vector<PrefabLibrary::FileStamp> _files;        // the prefab files this build read
    // What overrides removed, by object id, for the messages of references left to it.
    struct Removal {
        std::string file;  // whose overrides removed it
        std::string what;  // "'Lamp/Bulb', which the overrides remove ("Bulb": null)"
    };
    std::map<uint64_t, Removal> _removed;
    bool _tooDeepReported = false;
    int _autoIds = 0;
};

}  // namespace engine
