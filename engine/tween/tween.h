// Starting and stopping tweens. Every tween belongs to a target (the transform it moves,
// or the component or object that owns a value tween): it dies quietly when the target is
// destroyed, and Kill(target) stops all of a target's tweens.
//
//   Tween::Scale(message, glm::vec3(1.3f), 1).SetEase(Ease::InOutBack).SetLoops(2, LoopType::Yoyo);
//   Tween::Float(this, fill, health, 0.4f, [this](float v) { bar->fillAmount = v; });
//   Tween::Kill(message);
//
// Tweens start with defaults: ease out-quad, no delay, one loop, scaled game time. A bad
// argument (a missing target, a negative duration) is refused with a logged error and
// gives a handle that is not alive.
#pragma once

#include <functional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/object.h"
#include "engine/tween/tween_handle.h"
#include "engine/tween/tween_state.h"

namespace engine {

class Component;
class Engine;
class GameObject;
class Transform;

// Who a tween belongs to: a component, a game object, or no one (the engine itself).
class TweenTarget {
  public:
    TweenTarget(Component* component);
    TweenTarget(GameObject* object);
    TweenTarget(Engine& engine) : _engine(&engine) {}
    template <class T>
    TweenTarget(const Ref<T>& ref) : TweenTarget(ref.Get()) {}

    Engine* GetEngine() const { return _engine; }
    Object* GetObject() const { return _object; }
    bool IsMissing() const { return _engine == nullptr; }

  private:
    Engine* _engine = nullptr;
    Object* _object = nullptr;
};

class Tween {
  public:
    // Transforms. Positions and rotations in world space unless the name says Local.
    static TweenHandle Move(Transform* target, glm::vec3 end, float duration);
    static TweenHandle LocalMove(Transform* target, glm::vec3 end, float duration);
    // One coordinate only; the others stay free for other tweens or code.
    static TweenHandle MoveX(Transform* target, float end, float duration);
    static TweenHandle MoveY(Transform* target, float end, float duration);
    static TweenHandle MoveZ(Transform* target, float end, float duration);
    static TweenHandle LocalMoveX(Transform* target, float end, float duration);
    static TweenHandle LocalMoveY(Transform* target, float end, float duration);
    static TweenHandle LocalMoveZ(Transform* target, float end, float duration);
    static TweenHandle Rotate(Transform* target, glm::quat end, float duration);
    static TweenHandle Rotate(Transform* target, glm::vec3 endEuler, float duration,
                              RotateMode mode = RotateMode::Fast);
    static TweenHandle LocalRotate(Transform* target, glm::quat end, float duration);
    static TweenHandle LocalRotate(Transform* target, glm::vec3 endEuler, float duration,
                                   RotateMode mode = RotateMode::Fast);
    static TweenHandle Scale(Transform* target, glm::vec3 end, float duration);
    static TweenHandle Scale(Transform* target, float end, float duration);
    // Moves to END in `jumps` hops of height `power` (world or local position).
    static TweenHandle Jump(Transform* target, glm::vec3 end, float power, int jumps,
                            float duration);
    static TweenHandle LocalJump(Transform* target, glm::vec3 end, float power, int jumps,
                                 float duration);
    // Knocks the local position, scale or rotation (Euler degrees) by PUNCH and springs
    // back: `vibrato` swings, `elasticity` 0..1 how far each swing passes the start.
    static TweenHandle PunchPosition(Transform* target, glm::vec3 punch, float duration,
                                     int vibrato = 10, float elasticity = 1);
    static TweenHandle PunchScale(Transform* target, glm::vec3 punch, float duration,
                                  int vibrato = 10, float elasticity = 1);
    static TweenHandle PunchRotation(Transform* target, glm::vec3 punch, float duration,
                                     int vibrato = 10, float elasticity = 1);

    // Values from FROM to TO, handed to ON_VALUE on every update.
    static TweenHandle Float(TweenTarget owner, float from, float to, float duration,
                             std::function<void(float)> onValue);
    static TweenHandle Vector2(TweenTarget owner, glm::vec2 from, glm::vec2 to, float duration,
                               std::function<void(glm::vec2)> onValue);
    static TweenHandle Vector3(TweenTarget owner, glm::vec3 from, glm::vec3 to, float duration,
                               std::function<void(glm::vec3)> onValue);
    static TweenHandle Vector4(TweenTarget owner, glm::vec4 from, glm::vec4 to, float duration,
                               std::function<void(glm::vec4)> onValue);
    // Values read from GET when the tween starts (after its delay), written through SET:
    // how properties of other components (a fill, an anchored position, an alpha) tween.
    static TweenHandle To(TweenTarget owner, std::function<float()> get,
                          std::function<void(float)> set, float end, float duration);
    static TweenHandle To(TweenTarget owner, std::function<glm::vec2()> get,
                          std::function<void(glm::vec2)> set, glm::vec2 end, float duration);
    static TweenHandle To(TweenTarget owner, std::function<glm::vec3()> get,
                          std::function<void(glm::vec3)> set, glm::vec3 end, float duration);
    static TweenHandle To(TweenTarget owner, std::function<glm::vec4()> get,
                          std::function<void(glm::vec4)> set, glm::vec4 end, float duration);

    // Stops every tween of TARGET (its transform's too); with `complete` they first take
    // their end values. Returns how many were stopped.
    static int Kill(TweenTarget target, bool complete = false);
    static bool IsTweening(TweenTarget target);
};

}  // namespace engine
