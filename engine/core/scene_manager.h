// Loads and unloads scenes by name, in place of the others (Single) or beside them
// (Additive), at once or spread over frames with progress for a loading bar. Scene
// files are assets/scenes/NAME.json; the build order is assets/build.json.
// A load or unload is carried out at the start of a frame, never in the middle of one.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;
class Scene;
class SceneBuilder;

enum class LoadSceneMode { Single, Additive };

class AsyncOperation {
  public:
    float progress = 0;  // 0..1
    bool isDone = false;
    bool failed = false;
    std::string error;
    std::vector<std::function<void(AsyncOperation&)>> completed;
};

class SceneManager {
  public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    // Build order
    bool LoadBuildOrder(std::string* error);  // reads assets/build.json
    void SetBuildOrder(std::vector<std::string> names) { _buildOrder = std::move(names); }
    const std::vector<std::string>& BuildOrder() const { return _buildOrder; }
    int SceneCountInBuildSettings() const { return static_cast<int>(_buildOrder.size()); }
    int BuildIndexOf(std::string_view name) const;  // -1 when not in the build order
    std::string SceneNameByBuildIndex(int index) const;
    bool SceneExists(std::string_view name) const;  // a scene file of that name exists

    // Loads. A name with no scene file is refused with a logged error (nullptr / false)
    // and nothing changes.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // Told of every load refused for its scene's data (after the handle's callbacks), with
    // the scene's name and the first problem: the app ends its run with it.
    std::function<void(const std::string& scene, const std::string& reason)> onLoadRefused;
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);
    bool HasPendingOperations() const { return !_operations.empty(); }

    // Loaded scenes (not counting the one that holds objects kept across loads).
    int SceneCount() const;
    Scene* GetSceneAt(int index) const;
    Scene* GetSceneByName(std::string_view name) const;
    Scene* GetActiveScene() const { return _active; }
    bool SetActiveScene(Scene* scene);
    // All scenes whose objects are live, the persistent one included.
    std::vector<Scene*> LoadedScenes() const;
    Scene& PersistentScene() { return *_persistent; }
    // An empty scene made in code (tests, tools); it becomes active if none is.
    Scene& CreateScene(std::string name);

    // Called by the engine at the start of each frame.
    void Tick();
    // Takes every scene down (engine shutdown).
    void UnloadAll();

  private:
    struct Operation;
    void Advance(Operation& operation);
    void UnloadNow(Scene& scene);
    void Complete(Operation& operation);

    Engine& _engine;
    std::vector<std::string> _buildOrder;
    std::vector<std::unique_ptr<Scene>> _scenes;
    std::unique_ptr<Scene> _persistent;
    Scene* _active = nullptr;
    std::vector<std::unique_ptr<Operation>> _operations;
};

}  // namespace engine
