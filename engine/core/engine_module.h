// An engine service with hooks in the frame loop (physics world, tween runner, camera
// brain, renderer, audio). Modules are owned by the Engine and outlive every scene object.
#pragma once

namespace engine {

class Engine;
class Scene;

class EngineModule {
  public:
    virtual ~EngineModule() = default;

    virtual void OnFrameStart() {}                     // after input, before Start calls
    virtual void OnFixedStep(float /*dt*/) {}          // after behaviours' FixedUpdate
    virtual void OnUpdate() {}                         // after Update, routines and delayed calls
    virtual void OnLateUpdate() {}                     // after LateUpdate
    virtual void OnRender() {}                         // after OnLateUpdate
    virtual void OnEndFrame() {}                       // after end-of-frame destruction
    virtual void OnSceneUnloaded(Scene& /*scene*/) {}  // its objects are gone already
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

    Engine& GetEngine() const { return *_engine; }

  private:
    friend class Engine;
    Engine* _engine = nullptr;
};

}  // namespace engine
