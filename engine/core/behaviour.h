// Behaviour: a component with an enabled switch, per-frame and physics callbacks,
// timed routines and delayed calls by name. Only types that override Update,
// FixedUpdate or LateUpdate are visited per frame.
#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace engine {

struct Collision;
class Collider;

class Behaviour : public Component {
  public:
    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool value);

    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}

    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerStay(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}

    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

    // Runs ROUTINE up to its first wait now; it then resumes once per frame after Update.
    // It stops when this behaviour is destroyed or its object deactivated (not when only
    // the behaviour is disabled). An inactive object cannot start routines.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    // Calls the method registered under NAME after DELAY seconds of game time.
    void Invoke(std::string_view name, float delay);
    void InvokeRepeating(std::string_view name, float delay, float interval);
    void CancelInvoke();
    void CancelInvoke(std::string_view name);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view name) const;

  private:
    friend class Engine;
    friend class UpdateList;
    friend class RoutineScheduler;
    int _slot[3] = {-1, -1, -1};  // index in the engine's Update, FixedUpdate, LateUpdate lists
    bool _started = false;
    bool _pendingStart = false;
    int _routineCount = 0;
    int _invokeCount = 0;
};

}  // namespace engine
