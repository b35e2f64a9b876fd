// Engine: the context of one running game. It owns time, input, the random source, the
// scenes and their objects, the routine and delayed-call schedulers and the modules, and
// runs the frame loop:
//
//   1. input               events queued by the backend become this frame's state
//   2. scene operations    pending loads and unloads advance
//   3. Start               behaviours enabled since the last frame start (then they update)
//   4. fixed steps         at 1/50 s with an accumulator (shorter in slow motion, see
//                          time.h): FixedUpdate, then modules' OnFixedStep (the physics
//                          step and its contact callbacks)
//   5. Update, routines, delayed calls, modules' OnUpdate (tweens)
//   6. LateUpdate, modules' OnLateUpdate (camera brain), modules' OnRender
//   7. end of frame        deferred Destroy calls are carried out
//
// Components reach the engine through GetEngine(); nothing here is global except the
// object slot table behind Ref<T>.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/engine_module.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/invoke_scheduler.h"
#include "engine/core/random.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/update_list.h"

namespace engine {

class PlayerPrefs;
class Resources;

struct EngineSettings {
    std::string assetsDir = CQ_ASSETS_DIR;
    uint64_t seed = 1;
};

class Engine {
  public:
    static constexpr float kHeadlessFrameTime = 1.0f / 60.0f;
    static constexpr float kMaxFrameTime = 0.25f;  // longer frames are cut (a debugger stop)

    explicit Engine(EngineSettings settings = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time time;
    Input input;
    Random random;
    SceneManager scenes;
    PlayerPrefs* prefs = nullptr;  // owned by the app or the test
    const std::string& AssetsDir() const { return _settings.assetsDir; }
    Resources& GetResources() { return *_resources; }

    // Objects. A new root goes to the active scene (or SCENE).
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    GameObject* CreateGameObject(std::string name, Scene& scene);
    // A deep copy; references inside the copied tree point into the copy.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    // Takes a game object (with its children) or a component away at the end of the frame,
    // or DELAY seconds of game time later.
    void Destroy(GameObject* object, float delay = 0);
    void Destroy(Component* component, float delay = 0);
    void DontDestroyOnLoad(GameObject* object);
    // The first active object with this name (or path "Root/Child") in the loaded scenes.
    GameObject* Find(std::string_view path) const;
    // Finding by type ("the truck found in the scene"): components on objects active in the
    // hierarchy, enabled or not, so a script still switched off is found. INCLUDEINACTIVE
    // also searches inactive objects. Objects and components being destroyed are skipped.
    // Scene load order, each object before its children (the rule of GetComponentInChildren).
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    // Modules
    template <class T, class... Args>
    T& AddModule(Args&&... args);
    template <class T>
    T* GetModule() const;
    // The module of type T, made with its default constructor when the run has none yet
    // (components that need a module call this once, in Awake).
    template <class T>
    T& GetOrAddModule();

    // The frame loop. Frame takes real seconds since the last frame; Step runs frames of
    // exactly 1/60 s as headless runs do.
    void Frame(float unscaledDeltaTime);
    void Step(int frames = 1);
    void RunSeconds(float seconds);

    // Application notices (the backend sends these; the preference store checkpoints).
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    void SendApplicationQuit();
    void Quit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }

    RoutineScheduler& Routines() { return _routines; }
    InvokeScheduler& Invokes() { return _invokes; }
    size_t UpdateCount() const { return _updates.Size(); }

    // Lifecycle plumbing used by GameObject, Behaviour and the scene code.
    void RefreshActiveState(GameObject& object);
    void RefreshEnabledState(Component& component);
    void DestroyImmediate(GameObject& object);
    void DestroyComponentImmediate(Component& component);
    // Moves a root built elsewhere (an unactivated holder scene) under PARENT, or to the
    // active scene, and wakes it.
    void Adopt(GameObject& root, Transform* parent);
    // Tells the modules a scene has unloaded (the SceneManager calls it).
    void SceneUnloaded(Scene& scene);

  private:
    void SetActiveInHierarchy(GameObject& object, bool active);
    void RunPendingStarts();
    void RunFixedSteps();
    void RunDestroyQueue();
    template <class Visit>
    void VisitObjects(bool includeInactive, Visit&& visit) const;
    template <class T, class Visit>
    void VisitComponentsOfType(bool includeInactive, Visit&& visit) const;
    // By index: a hook may add a module (it runs from the next phase on).
    template <class Call>
    void ForEachModule(Call&& call) {
        for (size_t i = 0; i < _modules.size(); ++i)
            call(*_modules[i].second);
    }
    void MarkDestroyed(GameObject& object);
    void TearDown(GameObject& object);
    // Stops a component's routines and delayed calls and sends OnDestroy (if it woke).
    void Retire(Component& component);

    EngineSettings _settings;
    std::vector<std::pair<std::type_index, std::unique_ptr<EngineModule>>> _modules;
    std::unique_ptr<Resources> _resources;
    RoutineScheduler _routines{time};
    InvokeScheduler _invokes{time};
    UpdateList _updates{0};
    UpdateList _fixedUpdates{1};
    UpdateList _lateUpdates{2};
    std::vector<Behaviour*> _pendingStarts;
    struct PendingDestroy {
        ObjectId id;
        double time;  // game time at which it goes
    };
    std::vector<PendingDestroy> _destroyQueue;
    std::vector<ObjectId> _destroyBatch;
    double _fixedAccumulator = 0;
    bool _quitRequested = false;
    bool _tearingDown = false;
};

template <class T, class... Args>
T& Engine::AddModule(Args&&... args) {
    static_assert(std::is_base_of_v<EngineModule, T>);
    auto module = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *module;
    module->_engine = this;
    _modules.emplace_back(std::type_index(typeid(T)), std::move(module));
    return ref;
}

template <class T>
T* Engine::GetModule() const {
    for (const auto& [type, module] : _modules) {
        if (type == std::type_index(typeid(T)))
            return static_cast<T*>(module.get());
    }
    for (const auto& [type, module] : _modules) {
        if (T* match = dynamic_cast<T*>(module.get()))
            return match;
    }
    return nullptr;
}

template <class T>
T& Engine::GetOrAddModule() {
    if (T* module = GetModule<T>())
        return *module;
    return AddModule<T>();
}

template <class Visit>
void Engine::VisitObjects(bool includeInactive, Visit&& visit) const {
    auto walk = [&](auto& self, GameObject& object) -> bool {
        if (object.IsDestroyed())
            return true;
        if (!includeInactive && !object.ActiveInHierarchy())
            return true;
        if (!visit(object))
            return false;
        for (const auto& child : object.Children())
            if (!self(self, *child))
                return false;
        return true;
    };
    for (Scene* scene : scenes.LoadedScenes()) {
        for (const auto& root : scene->Roots())
            if (!walk(walk, *root))
                return;
    }
}

template <class T, class Visit>
void Engine::VisitComponentsOfType(bool includeInactive, Visit&& visit) const {
    for (Scene* scene : scenes.LoadedScenes()) {
        for (const auto& root : scene->Roots()) {
            if (!GameObject::VisitChildren<T>(*root, includeInactive, visit))
                return;
        }
    }
}

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    VisitComponentsOfType<T>(includeInactive, [&](T* match) {
        found = match;
        return false;
    });
    return found;
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> found;
    VisitComponentsOfType<T>(includeInactive, [&](T* match) {
        found.push_back(match);
        return true;
    });
    return found;
}

}  // namespace engine
