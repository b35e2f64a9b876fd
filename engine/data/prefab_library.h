// The prefabs of one run. Each prefab file is read, parsed and built once into a copy that
// never wakes (its template); an instance of the prefab, in a scene, in another prefab or
// from InstantiatePrefab, is a copy of the template with the instance's own changes. A
// template is built again when its file, or the file of a prefab it is built from, has
// changed on disk since (a designer's edit while the game runs).
//
// Owned by the engine as a module, so the templates outlive every scene object that was
// copied from them and go before the other modules.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/engine_module.h"

namespace engine {

class AssetNameCheck;
class Engine;
class GameObject;
class Scene;

class PrefabLibrary : public EngineModule {
  public:
    // A file as it was when a template was built from it.
    struct FileStamp {
        std::string path;
        long long modified = 0;  // nanoseconds
        long long size = -1;     // -1: the file was missing
    };
    struct Template {
        Template() = default;
        ~Template();  // takes its objects down (they never woke)
        Template(const Template&) = delete;
        Template& operator=(const Template&) = delete;

        Engine* engine = nullptr;
        std::unique_ptr<Scene> holder;
        GameObject* root = nullptr;  // null when the prefab is refused
        bool missing = false;        // refused because its file does not exist
        std::string path;            // its file
        // Ids of the objects inside, as the prefab's own file names them ("wheel",
        // "lights/left" for an id inside a prefab instance it holds).
        std::vector<std::pair<std::string, GameObject*>> ids;
        std::vector<std::string> errors;
        std::vector<FileStamp> files;  // its own and those of the prefabs inside, each once
        int height = 0;                // levels of objects, the root counting as one
    };

    PrefabLibrary() = default;
    ~PrefabLibrary() override;

    // The template of prefab NAME, built now when there is none or its files changed.
    // Null when NAME is being built already (it contains itself) or prefabs nest too deep:
    // PROBLEM then says which ("a -> b -> a").
    const Template* Get(std::string_view name, std::string* problem);
    // Builds NAME afresh without keeping it, checking asset names with NAMES (--check-data).
    std::unique_ptr<Template> BuildUncached(std::string_view name, const AssetNameCheck* names,
                                            std::string* problem);
    // Prefab files below the assets folder; a name with ".." or a leading "/" is not one.
    static bool IsPrefabName(std::string_view name);

    static FileStamp Stamp(const std::string& path);
    // FILES with each path once, sorted: a prefab that holds four wheels checks the wheel's
    // file once. A file stamped twice with different stamps changed during the build, so
    // its one stamp matches nothing and the next use builds again.
    static std::vector<FileStamp> EachFileOnce(std::vector<FileStamp> files);

  private:
    bool IsCurrent(const Template& prefab) const;
    std::unique_ptr<Template> Build(std::string_view name, const AssetNameCheck* names,
                                    std::string* problem);

    std::map<std::string, std::unique_ptr<Template>, std::less<>> _templates;
    std::vector<std::string> _building;  // the prefabs being built now, outermost first
};

}  // namespace engine
