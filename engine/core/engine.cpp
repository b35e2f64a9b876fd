/*
 * Runs the frame loop and moves objects through their life: creation, waking, enabling, Start,
 * updates and destruction. Activity flows down the tree through SetActiveInHierarchy, and
 * RefreshEnabledState turns each change into OnEnable or OnDisable. Enabled behaviours wait in
 * _pendingStarts, from which RunPendingStarts puts them on the update lists; Destroy only queues
 * an id, which RunDestroyQueue resolves at the end of the frame. Hooks can re-enter nearly all of
 * this, so flags are set before a hook is called and tested again after it.
 */
#include "engine/core/engine.h"

#include <algorithm>

#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/data/resources.h"

namespace engine {

Engine::Engine(EngineSettings settings)
    : random(settings.seed), scenes(*this), _settings(std::move(settings)) {
    // Made in the body, once the other members it could reach through the engine are constructed.
    _resources = std::make_unique<Resources>(*this);
    _pendingStarts.reserve(256);
    _destroyQueue.reserve(64);
    _destroyBatch.reserve(64);
}

Engine::~Engine() {
    _tearingDown = true;
    scenes.UnloadAll();  // OnDisable / OnDestroy while the modules still exist
    _resources.reset();
    // Popped one at a time because a vector's own destructor promises no order.
    while (!_modules.empty())
        _modules.pop_back();  // last added goes first
}

// ---------------------------------------------------------------------------------------
// Objects

GameObject* Engine::CreateGameObject(std::string name, Transform* parent) {
    if (parent != nullptr) {
        GameObject* parentObject = parent->gameObject;
        auto object = std::make_unique<GameObject>(*this, std::move(name));
        GameObject* raw = object.get();
        // Parent, scene and ownership are set before RefreshActiveState, which reads the parent's
        // state. Under an inactive parent the new object stays asleep.
        raw->_parent = parentObject;
        raw->_scene = parentObject->_scene;
        parentObject->_children.push_back(std::move(object));
        raw->transform->MarkDirty();
        RefreshActiveState(*raw);
        return raw;
    }
    Scene* scene = scenes.GetActiveScene();
    if (scene == nullptr)
        scene = &scenes.CreateScene("Untitled");
    return CreateGameObject(std::move(name), *scene);
}

GameObject* Engine::CreateGameObject(std::string name, Scene& scene) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = object.get();
    raw->_scene = &scene;
    scene._roots.push_back(std::move(object));
    // In a scene not yet activated this leaves the object inactive, so no Awake runs yet.
    RefreshActiveState(*raw);
    return raw;
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (object == nullptr || object->_destroyed)
        return;
    if (object->_parent != nullptr) {
        Debug::LogWarning("DontDestroyOnLoad: '" + object->Name() +
                          "' is not a root object; its root is kept instead");
        object = object->transform->Root()->gameObject;
    }
    Scene& persistent = scenes.PersistentScene();
    if (object->_scene == &persistent)
        return;
    // DetachSelf hands over the owning pointer, so self keeps the object alive until the
    // persistent scene's list takes it.
    std::unique_ptr<GameObject> self = object->DetachSelf();
    if (!self)
        return;
    persistent._roots.push_back(std::move(self));
    object->SetSceneRecursive(&persistent);
}

void Engine::Adopt(GameObject& root, Transform* parent) {
    std::unique_ptr<GameObject> self = root.DetachSelf();
    if (!self)
        return;
    if (parent != nullptr) {
        root._parent = parent->gameObject;
        parent->gameObject->_children.push_back(std::move(self));
        root.SetSceneRecursive(parent->gameObject->_scene);
    } else {
        Scene* scene = scenes.GetActiveScene();
        if (scene == nullptr)
            scene = &scenes.CreateScene("Untitled");
        scene->_roots.push_back(std::move(self));
        root.SetSceneRecursive(scene);
    }
    // The new parent and scene must be in place by now: the transform depends on the one, and the
    // active state on one or the other.
    root.transform->MarkDirty();
    RefreshActiveState(root);
}

void Engine::Destroy(GameObject* object, float delay) {
    if (object == nullptr || object->_destroyed)
        return;
    // Without a delay the entry gets -1, which is due at any game time. At time 10 a delay of 2.5
    // gives 12.5; since this is game time, a time scale of 0 holds delayed entries back.
    double due = delay > 0 ? static_cast<double>(time.time) + delay : -1.0;
    _destroyQueue.push_back({object->Id(), due});
}

void Engine::Destroy(Component* component, float delay) {
    if (component == nullptr || component->_destroyed)
        return;
    if (component == component->transform) {
        Debug::LogError("Destroy: the Transform of '" + component->gameObject->Name() +
                        "' cannot be removed; destroy the object instead");
        return;
    }
    double due = delay > 0 ? static_cast<double>(time.time) + delay : -1.0;
    _destroyQueue.push_back({component->Id(), due});
}

GameObject* Engine::Find(std::string_view path) const {
    // "Root/Child/Leaf" splits into "Root" and "Child/Leaf". A bare name leaves the rest empty.
    std::string_view first = path.substr(0, path.find('/'));
    std::string_view rest = first.size() < path.size() ? path.substr(first.size() + 1) : "";
    for (Scene* scene : scenes.LoadedScenes()) {
        for (const auto& root : scene->Roots()) {
            if (root->_destroyed || !root->ActiveInHierarchy() || root->Name() != first)
                continue;
            if (rest.empty())
                return root.get();
            Transform* found = root->transform->Find(rest);
            // A missing or inactive match does not end the search; another root of the same name
            // may still hold an active one.
            if (found != nullptr && found->gameObject->ActiveInHierarchy())
                return found->gameObject;
        }
    }
    if (rest.empty()) {
        // A bare name also matches objects below the roots.
        GameObject* match = nullptr;
        // Returning true continues the walk and false ends it, so the first match wins. Roots were
        // tried in all loaded scenes before this.
        VisitObjects(false, [&](GameObject& object) {
            if (object.Name() != first)
                return true;
            match = &object;
            return false;
        });
        return match;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------
// Lifecycle

void Engine::RefreshActiveState(GameObject& object) {
    // For a root, the scene's activation takes the place of an active parent.
    bool parentActive = object._parent != nullptr
                            ? object._parent->_activeInHierarchy
                            : (object._scene != nullptr && object._scene->_activated);
    SetActiveInHierarchy(object, parentActive && object._activeSelf && !object._destroyed);
}

void Engine::SetActiveInHierarchy(GameObject& object, bool active) {
    if (object._activeInHierarchy == active)
        return;  // children follow an unchanged parent
    // Set before any hook, so a hook that toggles this object again is compared with the new
    // state.
    object._activeInHierarchy = active;
    if (active) {
        // Top-down; each component gets Awake (first time) then OnEnable. A callback may
        // deactivate the object again: stop there, that call has taken care of the rest.
        for (size_t i = 0; i < object._components.size(); ++i) {
            if (!object._activeInHierarchy)
                return;
            // Loops go by index because a hook may add components and move the vector's storage.
            // The component itself is held by pointer and stays where it is.
            Component& component = *object._components[i];
            if (component._destroyed)
                continue;
            if (!component._awoken) {
                // Marked first, so a reactivation from inside Awake cannot call Awake twice.
                component._awoken = true;
                component.Awake();
                if (!object._activeInHierarchy)
                    return;
            }
            // A component that is switched off has had its Awake by now, but gets no OnEnable
            // until it is enabled.
            RefreshEnabledState(component);
        }
        for (size_t i = 0; i < object._children.size(); ++i) {
            if (!object._activeInHierarchy)
                return;
            GameObject& child = *object._children[i];
            SetActiveInHierarchy(child, child._activeSelf && !child._destroyed);
        }
    } else {
        for (size_t i = 0; i < object._components.size(); ++i) {
            Component& component = *object._components[i];
            // Routines end before OnDisable is called. Delayed calls are left alone here; Retire
            // cancels them on destruction.
            if (auto* behaviour = dynamic_cast<Behaviour*>(&component))
                _routines.StopAll(*behaviour);
            RefreshEnabledState(component);
        }
        for (size_t i = 0; i < object._children.size(); ++i)
            SetActiveInHierarchy(*object._children[i], false);
    }
}

void Engine::RefreshEnabledState(Component& component) {
    // Enabled, not destroyed and on an active object: all three must hold. Hooks fire only when
    // the result changes, so repeated calls do no harm.
    bool desired =
        component._enabled && !component._destroyed && component.gameObject->_activeInHierarchy;
    if (desired == component._activeEnabled)
        return;
    component._activeEnabled = desired;
    auto* behaviour = dynamic_cast<Behaviour*>(&component);
    if (desired) {
        component.OnEnable();
        // OnEnable may have switched the behaviour off again, hence the second test. _pendingStart
        // prevents duplicates: enabling, disabling and enabling before the next frame calls
        // OnEnable twice but leaves one entry.
        if (behaviour != nullptr && behaviour->_activeEnabled && !behaviour->_pendingStart) {
            behaviour->_pendingStart = true;
            _pendingStarts.push_back(behaviour);
        }
    } else {
        if (behaviour != nullptr) {
            // Off the lists before OnDisable runs. Enabling it again leads back through
            // _pendingStarts.
            _updates.Remove(*behaviour);
            _fixedUpdates.Remove(*behaviour);
            _lateUpdates.Remove(*behaviour);
        }
        component.OnDisable();
    }
}

void Engine::RunPendingStarts() {
    // Behaviours enabled by a Start call wait for the next frame.
    size_t count = _pendingStarts.size();
    // With 3 entries waiting, a Start that enables another behaviour appends it at index 3; the
    // erase below drops the first 3 and leaves it for the next frame. Indexing survives the
    // growth.
    for (size_t i = 0; i < count; ++i) {
        Behaviour* behaviour = _pendingStarts[i];
        // Retire empties the slot of a behaviour destroyed while it waited.
        if (behaviour == nullptr)
            continue;
        behaviour->_pendingStart = false;
        _pendingStarts[i] = nullptr;
        // Switched off while waiting: Start is not used up, and the next enable queues the
        // behaviour again.
        if (!behaviour->_activeEnabled)
            continue;
        if (!behaviour->_started) {
            behaviour->_started = true;
            behaviour->Start();
            if (!behaviour->_activeEnabled)
                continue;
        }
        // Behaviours enabled again also arrive here, skipping Start but rejoining the lists their
        // type's callbacks call for.
        uint32_t callbacks = behaviour->Type().callbacks;
        if ((callbacks & kCallsUpdate) != 0)
            _updates.Add(*behaviour);
        if ((callbacks & kCallsFixedUpdate) != 0)
            _fixedUpdates.Add(*behaviour);
        if ((callbacks & kCallsLateUpdate) != 0)
            _lateUpdates.Add(*behaviour);
    }
    _pendingStarts.erase(_pendingStarts.begin(), _pendingStarts.begin() + static_cast<long>(count));
}

void Engine::MarkDestroyed(GameObject& object) {
    // The whole tree is marked before any hook runs, so RefreshActiveState cannot wake part of it
    // and further Destroy calls on its objects are ignored.
    object._destroyed = true;
    for (auto& child : object._children)
        MarkDestroyed(*child);
}

void Engine::Retire(Component& component) {
    if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) {
        _routines.StopAll(*behaviour);
        _invokes.Cancel(*behaviour);
        if (behaviour->_pendingStart) {
            // The slot is emptied rather than erased: RunPendingStarts may be walking this vector,
            // and an erase would shift the entries it has yet to visit.
            std::replace(_pendingStarts.begin(), _pendingStarts.end(), behaviour,
                         static_cast<Behaviour*>(nullptr));
            behaviour->_pendingStart = false;
        }
    }
    // Set before OnDestroy, so a Destroy call on this component from inside the hook does nothing.
    component._destroyed = true;
    if (component._awoken)
        component.OnDestroy();
}

void Engine::TearDown(GameObject& object) {
    // Frees nothing: components and children stay in place while the hooks run, and go when the
    // root is released.
    for (size_t i = 0; i < object._components.size(); ++i) {
        Component& component = *object._components[i];
        if (component._destroyed)
            continue;
        Retire(component);
    }
    for (size_t i = 0; i < object._children.size(); ++i)
        TearDown(*object._children[i]);
}

void Engine::DestroyImmediate(GameObject& object) {
    if (object._destroyed)
        return;
    // The order matters: mark the tree, send every OnDisable, then every OnDestroy, and only then
    // free the memory. Thus no object is freed while hooks of its tree still have to run.
    MarkDestroyed(object);
    SetActiveInHierarchy(object, false);  // OnDisable, top-down
    TearDown(object);                     // OnDestroy, top-down
    std::unique_ptr<GameObject> self = object.DetachSelf();
    self.reset();
}

void Engine::DestroyComponentImmediate(Component& component) {
    if (component._destroyed || &component == component.transform)
        return;
    GameObject& object = *component.gameObject;
    // Clearing the switch makes the refresh below send OnDisable if the component was active.
    component._enabled = false;
    RefreshEnabledState(component);
    Retire(component);
    auto& components = object._components;
    // Looked up only after the hooks, which may have changed the list. The erase frees the
    // component, so the reference is dead afterwards.
    auto it = std::find_if(components.begin(), components.end(),
                           [&](const auto& item) { return item.get() == &component; });
    if (it != components.end())
        components.erase(it);
}

void Engine::RunDestroyQueue() {
    // Destroy calls made by OnDestroy run in the same pass.
    while (true) {
        _destroyBatch.clear();
        double now = time.time;
        auto due = [&](const PendingDestroy& entry) { return entry.time <= now; };
        for (const PendingDestroy& entry : _destroyQueue)
            if (due(entry))
                _destroyBatch.push_back(entry.id);
        if (_destroyBatch.empty())
            return;
        // Due entries leave the queue before any hook runs. Destroy calls from hooks then add to
        // the queue and not to the batch being walked, and the next turn of the loop picks up
        // those already due.
        _destroyQueue.erase(std::remove_if(_destroyQueue.begin(), _destroyQueue.end(), due),
                            _destroyQueue.end());
        for (ObjectId id : _destroyBatch) {
            // Resolved at its turn, since an earlier entry may have destroyed it, as when parent
            // and child are both queued. Null fails both casts and is skipped.
            Object* target = ObjectRegistry::Resolve(id);
            if (auto* object = dynamic_cast<GameObject*>(target)) {
                DestroyImmediate(*object);
            } else if (auto* component = dynamic_cast<Component*>(target)) {
                DestroyComponentImmediate(*component);
            }
        }
    }
}

void Engine::SceneUnloaded(Scene& scene) {
    ForEachModule([&](EngineModule& module) { module.OnSceneUnloaded(scene); });
}

// ---------------------------------------------------------------------------------------
// Frame loop

void Engine::RunFixedSteps() {
    // Slow motion shortens the step with the time scale, so the world steps as often per
    // real second as at normal speed and motion stays smooth. The time already gathered
    // keeps its share of a step: a shorter step must not run off the leftover at once.
    const float step = time.fixedStep * std::clamp(time.timeScale, Time::kMinFixedStepScale, 1.0f);
    // Halving the step from 0.02 to 0.01 turns a leftover of 0.015 s into 0.0075 s; unscaled, it
    // would run a step at once.
    if (step != time.fixedDeltaTime && time.fixedDeltaTime > 0 && step > 0)
        _fixedAccumulator *= step / time.fixedDeltaTime;
    time.fixedDeltaTime = step;
    _fixedAccumulator += time.deltaTime;
    // A step of zero would never use up the accumulator, and the loop below would not end.
    if (step <= 0)
        return;
    float frameDelta = time.deltaTime;
    time.inFixedStep = true;
    // FixedUpdate code that reads deltaTime gets the step; the frame's own value is put back after
    // the loop for Update.
    time.deltaTime = step;
    // A tiny tolerance keeps 1/60 s frames from drifting a step off 1/50 s physics.
    while (_fixedAccumulator + 1e-7 >= step) {
        // At 1/60 s frames and a 0.02 s step, the first frame runs no step and the next five run
        // one each. The sixth lands right on 0.02, where the tolerance counts and may leave the
        // accumulator a hair below zero.
        _fixedAccumulator -= step;
        time.fixedTime += step;
        input.BeginFixedStep();
        for (size_t i = 0; i < _fixedUpdates.Size(); ++i) {
            // At may return null for a slot, so each one is tested.
            if (Behaviour* behaviour = _fixedUpdates.At(i))
                behaviour->FixedUpdate();
        }
        ForEachModule([&](EngineModule& module) { module.OnFixedStep(step); });
        input.EndFixedStep();
        _fixedUpdates.Sweep();
    }
    time.inFixedStep = false;
    time.deltaTime = frameDelta;
}

void Engine::Frame(float unscaledDeltaTime) {
    // A 3 s stall counts as 0.25 s, which limits how many fixed steps one frame has to catch up.
    float dt = std::clamp(unscaledDeltaTime, 0.0f, kMaxFrameTime);
    time.frameCount += 1;
    time.unscaledDeltaTime = dt;
    time.unscaledTime += dt;
    // A negative time scale counts as 0, so game time never runs backwards.
    time.deltaTime = dt * std::max(time.timeScale, 0.0f);
    time.time += time.deltaTime;

    input.BeginFrame();
    ForEachModule([&](EngineModule& module) { module.OnFrameStart(); });
    scenes.Tick();
    // Comes before the fixed steps and Update, so a behaviour has had its Start before its first
    // callback of either kind.
    RunPendingStarts();
    RunFixedSteps();

    for (size_t i = 0; i < _updates.Size(); ++i) {
        if (Behaviour* behaviour = _updates.At(i))
            behaviour->Update();
    }
    _routines.Tick();
    _invokes.Tick();
    ForEachModule([&](EngineModule& module) { module.OnUpdate(); });
    for (size_t i = 0; i < _lateUpdates.Size(); ++i) {
        if (Behaviour* behaviour = _lateUpdates.At(i))
            behaviour->LateUpdate();
    }
    ForEachModule([&](EngineModule& module) { module.OnLateUpdate(); });
    ForEachModule([&](EngineModule& module) { module.OnRender(); });

    // Runs after rendering, so an object destroyed during Update still gets LateUpdate and is
    // still there for OnRender in this frame.
    RunDestroyQueue();
    ForEachModule([&](EngineModule& module) { module.OnEndFrame(); });
    _updates.Sweep();
    _fixedUpdates.Sweep();
    _lateUpdates.Sweep();
}

void Engine::Step(int frames) {
    // Quit is tested before each frame, so the frame that requests it is completed.
    for (int i = 0; i < frames && !_quitRequested; ++i)
        Frame(kHeadlessFrameTime);
}

void Engine::RunSeconds(float seconds) {
    // Rounds to the nearest frame: 0.5 s gives 30 frames, 0.005 s none.
    int frames = static_cast<int>(seconds / kHeadlessFrameTime + 0.5f);
    Step(frames);
}

// ---------------------------------------------------------------------------------------
// Application notices

namespace {
// Notices go to running behaviours only: a switched-off one hears nothing.
template <class Call>
void NotifyBehaviours(const Engine& engine, Call&& call) {
    // The list is gathered before the first call, so objects made by a hook are not visited.
    // Activity is tested at each turn, which skips behaviours an earlier hook switched off.
    for (Behaviour* behaviour : engine.FindObjectsOfType<Behaviour>()) {
        if (behaviour->IsActiveAndEnabled())
            call(*behaviour);
    }
}
}  // namespace

void Engine::SendApplicationPause(bool paused) {
    ForEachModule([&](EngineModule& module) { module.OnApplicationPause(paused); });
    NotifyBehaviours(*this, [&](Behaviour& b) { b.OnApplicationPause(paused); });
}

void Engine::SendApplicationFocus(bool focused) {
    ForEachModule([&](EngineModule& module) { module.OnApplicationFocus(focused); });
    NotifyBehaviours(*this, [&](Behaviour& b) { b.OnApplicationFocus(focused); });
}

void Engine::SendApplicationQuit() {
    // The reverse of pause and focus: behaviours hear of the quit first, so whatever they do in
    // response is done before the modules get their notice.
    NotifyBehaviours(*this, [&](Behaviour& b) { b.OnApplicationQuit(); });
    ForEachModule([&](EngineModule& module) { module.OnApplicationQuit(); });
}

}  // namespace engine
