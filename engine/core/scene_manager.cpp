/*
 * Queues scene loads and unloads and carries them out from Tick, one at a time in the order asked.
 * A load is parsed, built in portions and then activated, with Advance moving it one stage or
 * portion per frame, or through all of them at once when it is immediate. The new scene is built
 * apart from the loaded ones and joins _scenes only after the builder has finished without errors.
 * Callers follow a request through a shared AsyncOperation, which Complete marks as done.
 */
#include "engine/core/scene_manager.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/json_file.h"
#include "engine/data/scene_builder.h"

namespace engine {

namespace {
constexpr size_t kRootsPerFrame = 64;  // a large scene spreads over frames as it builds
}

// One queued request. Only loads use stage, mode and builder; the handle is shared with the
// caller, who can still read the result after the request has left the queue.
struct SceneManager::Operation {
    enum class Kind { Load, Unload } kind;
    enum class Stage { Parse, Build, Activate } stage = Stage::Parse;
    std::string name;
    LoadSceneMode mode = LoadSceneMode::Single;
    bool immediate = false;  // carried out whole within one frame start
    std::shared_ptr<AsyncOperation> handle;
    std::unique_ptr<SceneBuilder> builder;
};

// The persistent scene is kept outside _scenes, so a Single load, which empties that list, leaves
// its objects alone. It counts as loaded from the start.
SceneManager::SceneManager(Engine& engine)
    : _engine(engine), _persistent(std::make_unique<Scene>("DontDestroyOnLoad")) {
    _persistent->_activated = true;
}

SceneManager::~SceneManager() = default;

bool SceneManager::LoadBuildOrder(std::string* error) {
    std::string path = _engine.AssetsDir() + "/build.json";
    Json document;
    if (!ReadJsonFile(path, document, error))
        return false;
    if (!document.is_object() || !document.contains("scenes") || !document["scenes"].is_array()) {
        if (error)
            *error = path + ": the build order is {\"scenes\": [\"splash\", \"main\", ...]}";
        return false;
    }
    // Names are gathered here and moved into _buildOrder only when all of them have passed, so a
    // bad entry leaves the previous order in force.
    std::vector<std::string> names;
    for (const Json& entry : document["scenes"]) {
        if (!entry.is_string()) {
            if (error)
                *error = path + ": scene names are text, got " + JsonKind(entry);
            return false;
        }
        names.push_back(entry.get<std::string>());
        if (!SceneExists(names.back())) {
            if (error)
                *error = path + ": scene \"" + names.back() + "\" has no file " +
                         _engine.AssetsDir() + "/scenes/" + names.back() + ".json";
            return false;
        }
    }
    _buildOrder = std::move(names);
    return true;
}

int SceneManager::BuildIndexOf(std::string_view name) const {
    // A name listed twice gives its first position.
    auto it = std::find(_buildOrder.begin(), _buildOrder.end(), name);
    return it == _buildOrder.end() ? -1 : static_cast<int>(it - _buildOrder.begin());
}

std::string SceneManager::SceneNameByBuildIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(_buildOrder.size()))
        return {};
    return _buildOrder[index];
}

bool SceneManager::SceneExists(std::string_view name) const {
    if (name.empty() || name.find('/') != std::string_view::npos ||
        name.find("..") != std::string_view::npos)
        return false;  // scene names are plain names, never paths
    return FileExists(_engine.AssetsDir() + "/scenes/" + std::string(name) + ".json");
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name,
                                                             LoadSceneMode mode) {
    if (!SceneExists(name)) {
        Debug::LogError("LoadScene: there is no scene named \"" + std::string(name) +
                        "\" (expected " + _engine.AssetsDir() + "/scenes/" + std::string(name) +
                        ".json)");
        return nullptr;
    }
    auto operation = std::make_unique<Operation>();
    operation->kind = Operation::Kind::Load;
    operation->name = std::string(name);
    operation->mode = mode;
    operation->handle = std::make_shared<AsyncOperation>();
    // Copied before the operation is moved into the queue, since the local pointer is empty after
    // that.
    auto handle = operation->handle;
    _operations.push_back(std::move(operation));
    return handle;
}

bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    auto handle = LoadSceneAsync(name, mode);
    if (!handle)
        return false;
    // The request just queued is the last one, so back() is the right one to mark. True means the
    // load was accepted, not that the scene is there: it still waits for Tick and for the requests
    // ahead of it.
    _operations.back()->immediate = true;
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    // Only scenes loaded at this moment can be unloaded; one whose load is still queued is
    // refused.
    if (GetSceneByName(name) == nullptr) {
        Debug::LogError("UnloadScene: no loaded scene is named \"" + std::string(name) + "\"");
        return nullptr;
    }
    auto operation = std::make_unique<Operation>();
    operation->kind = Operation::Kind::Unload;
    operation->name = std::string(name);
    operation->handle = std::make_shared<AsyncOperation>();
    auto handle = operation->handle;
    _operations.push_back(std::move(operation));
    return handle;
}

int SceneManager::SceneCount() const {
    return static_cast<int>(_scenes.size());
}

Scene* SceneManager::GetSceneAt(int index) const {
    if (index < 0 || index >= static_cast<int>(_scenes.size()))
        return nullptr;
    return _scenes[index].get();
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
    for (const auto& scene : _scenes)
        if (scene->Name() == name)
            return scene.get();
    return nullptr;
}

// The pointer is only compared, never followed, until it is found among the loaded scenes. Null
// and the persistent scene therefore give false and leave the active scene as it was.
bool SceneManager::SetActiveScene(Scene* scene) {
    for (const auto& loaded : _scenes) {
        if (loaded.get() == scene) {
            _active = scene;
            return true;
        }
    }
    return false;
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
    std::vector<Scene*> scenes;
    scenes.reserve(_scenes.size() + 1);
    for (const auto& scene : _scenes)
        scenes.push_back(scene.get());
    scenes.push_back(_persistent.get());
    return scenes;
}

// The scene has no roots to wake, so it counts as activated at once. Names are not checked for
// duplicates, and GetSceneByName returns the earliest match.
Scene& SceneManager::CreateScene(std::string name) {
    _scenes.push_back(std::make_unique<Scene>(std::move(name)));
    Scene& scene = *_scenes.back();
    scene._activated = true;
    if (_active == nullptr)
        _active = &scene;
    return scene;
}

void SceneManager::UnloadNow(Scene& scene) {
    Debug::Log("scene unloaded: " + scene.Name());
    // Relies on DestroyImmediate taking the root out of _roots; the loop ends only when the list
    // is empty.
    while (!scene._roots.empty())
        _engine.DestroyImmediate(*scene._roots.back());
    scene._activated = false;
    _engine.SceneUnloaded(scene);  // per-scene state in modules (render settings) goes
    // Looked up after the objects and module state are gone, because an iterator taken earlier
    // would not survive a change to _scenes made by those calls.
    auto it = std::find_if(_scenes.begin(), _scenes.end(),
                           [&](const auto& s) { return s.get() == &scene; });
    // Cleared before the erase frees the scene, so _active never points at a deleted one. The
    // scene longest in the list then takes over, if there is one.
    if (_active == &scene)
        _active = nullptr;
    if (it != _scenes.end())
        _scenes.erase(it);
    if (_active == nullptr && !_scenes.empty())
        _active = _scenes.front().get();
}

void SceneManager::UnloadAll() {
    // Dropping the queue first keeps a waiting load from bringing a scene back. The handles of
    // dropped requests stay not done and their callbacks are not called.
    _operations.clear();
    while (!_scenes.empty())
        UnloadNow(*_scenes.back());
    while (!_persistent->_roots.empty())
        _engine.DestroyImmediate(*_persistent->_roots.back());
}

void SceneManager::Complete(Operation& operation) {
    // The handle is brought to its final state before the callbacks run, so they can read isDone,
    // failed and error.
    operation.handle->progress = 1;
    operation.handle->isDone = true;
    for (auto& callback : operation.handle->completed)
        callback(*operation.handle);
    if (operation.handle->failed && onLoadRefused)
        onLoadRefused(operation.name, operation.handle->error);
}

void SceneManager::Advance(Operation& operation) {
    AsyncOperation& handle = *operation.handle;
    if (operation.kind == Operation::Kind::Unload) {
        // Looked up again by name, as the scene may have gone while the request waited. In that
        // case the unload simply completes.
        if (Scene* scene = GetSceneByName(operation.name))
            UnloadNow(*scene);
        Complete(operation);
        return;
    }
    // An immediate load passes through the stage returns below and finishes in a single call.
    const bool wholeNow = operation.immediate;
    if (operation.stage == Operation::Stage::Parse) {
        operation.builder = std::make_unique<SceneBuilder>(_engine, operation.name);
        if (!operation.builder->Parse()) {
            for (const std::string& error : operation.builder->Errors())
                Debug::LogError(error);
            handle.failed = true;
            handle.error =
                operation.builder->Errors().empty() ? "" : operation.builder->Errors().front();
            Complete(operation);
            return;
        }
        operation.stage = Operation::Stage::Build;
        handle.progress = 0.1f;
        if (!wholeNow)
            return;
    }
    if (operation.stage == Operation::Stage::Build) {
        bool built = operation.builder->BuildSome(wholeNow ? SIZE_MAX : kRootsPerFrame);
        // Parsing counts for 0.1 and building for 0.8, so a half-built scene reports 0.1 + 0.8 *
        // 0.5 = 0.5. The last tenth arrives with Complete.
        handle.progress = 0.1f + 0.8f * operation.builder->Progress();
        if (!built)
            return;
        operation.stage = Operation::Stage::Activate;
        if (!wholeNow)
            return;
    }
    // Runs before any loaded scene is touched, so a load refused here leaves the current scenes
    // and the active one in place.
    if (!operation.builder->Finish()) {
        for (const std::string& error : operation.builder->Errors())
            Debug::LogError(error);
        Debug::LogError("LoadScene: scene \"" + operation.name +
                        "\" was not loaded; fix the problems above");
        handle.failed = true;
        handle.error = operation.builder->Errors().front();
        operation.builder.reset();
        Complete(operation);
        return;
    }
    std::unique_ptr<Scene> scene = operation.builder->TakeScene();
    operation.builder.reset();
    // The old scenes go only now that their replacement is ready. Unloading from the back shortens
    // _scenes each time until it is empty.
    if (operation.mode == LoadSceneMode::Single) {
        while (!_scenes.empty())
            UnloadNow(*_scenes.back());
    }
    Scene* raw = scene.get();
    _scenes.push_back(std::move(scene));
    raw->_buildIndex = BuildIndexOf(raw->Name());
    if (operation.mode == LoadSceneMode::Single || _active == nullptr)
        _active = raw;
    Debug::Log("scene loaded: " + raw->Name() +
               (operation.mode == LoadSceneMode::Additive ? " (additive)" : ""));
    // Set before the roots are woken, so code that runs as they wake already sees the scene as
    // loaded and can find it by name.
    raw->_activated = true;
    // Walk a copy: a root's Awake may move it out (DontDestroyOnLoad) or add roots (those
    // are woken where they were made).
    std::vector<GameObject*> roots;
    roots.reserve(raw->_roots.size());
    for (const auto& root : raw->_roots)
        roots.push_back(root.get());
    for (GameObject* root : roots)
        _engine.RefreshActiveState(*root);
    Complete(operation);
}

void SceneManager::Tick() {
    // One operation at a time, in the order asked, as a loading queue does.
    while (!_operations.empty()) {
        // The queue holds pointers, so this reference survives when a callback queues another
        // request and the vector grows.
        Operation& operation = *_operations.front();
        Advance(operation);
        if (!operation.handle->isDone)
            return;
        // With A, B and C queued and only B and C immediate, the Tick that completes A also
        // carries out B and C. If B were not immediate, it would start in the next frame.
        _operations.erase(_operations.begin());
        // A load completes in its own frame; the next queued one starts next frame,
        // unless it was asked for as an immediate load.
        if (_operations.empty() || !_operations.front()->immediate)
            return;
    }
}

}  // namespace engine
