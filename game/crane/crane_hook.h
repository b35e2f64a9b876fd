// CraneHook: the crane's hook. Every frame it looks straight down, puts the ground marker
// where its ray lands and tells the crane when it hangs over its target: the cargo before the
// pick, the truck's drop area after it. In the pick and drop sequences it glides onto a
// target, carries the cargo as its child and switches between a kinematic body and a free
// one pulled down by a growing force. What it carries rides on its own body, so the ray looks
// past it.
#pragma once

#include <functional>

#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/constant_force.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween_handle.h"

namespace game {

class CraneScript;
class ObjectDropAreaScript;
class PickableObject;

// The last ray hit kept across frames: values and a reference, never a pointer that dangles
// once what was hit is gone.
struct HookHit {
    glm::vec3 point{0};
    glm::vec3 normal{0};
    float distance = 0;
    engine::Ref<engine::Collider> collider;
};

class CraneHook : public engine::Behaviour {
  public:
    static constexpr float kRayLength = 100;       // m straight down
    static constexpr float kDetectRadius = 0.5f;   // m, horizontally, from the target's origin
    static constexpr float kPullForce = -100;      // N the free hook is pulled down with at last
    static constexpr float kPullRampSeconds = 10;  // s the pull takes to grow to it

    bool working = true;
    int layerMask = 0;  // layers the ray can hit (bit n: layer n)
    engine::Ref<engine::Transform> projection;
    engine::Ref<PickableObject> pickableObject;
    engine::Ref<ObjectDropAreaScript> objectDropAreaScript;
    HookHit hit;
    glm::vec3 myPos{0};
    std::function<void()> _detectPickableComplete;
    std::function<void()> _detectDroppableComplete;

    void Awake() override;
    void Update() override;

    void Init(CraneScript* sc);
    // Glides the hook onto TARGET's pose over DURATION s, its body frozen.
    void MoveHookTowardsPickable(engine::Transform* target, float duration);
    // CHILD hangs from the hook from now on.
    void MakeMyChild(engine::Transform* child);
    // True: the body is free and pulled down by a force that grows over 10 s (a new pull
    // replaces one still growing). False: the body is frozen and not pulled.
    void EnableMyRigidBody(bool value);
    PickableObject* GetDetectedPickable() const;
    ObjectDropAreaScript* GetDetectedDropArea() const;
    void StartWorking(bool value) { working = value; }
    void DetectPickable(std::function<void()> detect) {
        _detectPickableComplete = std::move(detect);
    }
    void DetectDroppable(std::function<void()> detect) {
        _detectDroppableComplete = std::move(detect);
    }

    CraneScript* Crane() const;
    engine::Rigidbody* Body() const { return _rb.Get(); }
    bool IsPulling() const { return _pull.IsAlive(); }

    static void Reflect(engine::Reflector<CraneHook>& r);
    static void Validate(const CraneHook& hook, engine::FieldProblems& problems);
    static void ValidateLinks(const CraneHook& hook, engine::FieldProblems& problems);

  private:
    // The nearest hit below the hook that is not part of the hook's own body.
    bool CastDown(engine::RaycastHit* found) const;
    void LookForDropArea(engine::GameObject& object);
    void LookForPickable(engine::GameObject& object);
    void TintMarker(bool detected);
    float HorizontalDistanceToMarker(const engine::Transform& target) const;

    engine::Ref<engine::Rigidbody> _rb;
    engine::Ref<engine::ConstantForce> _force;
    engine::Ref<CraneScript> _craneScript;
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
    engine::TweenHandle _pull;
    engine::TweenHandle _glideMove;
    engine::TweenHandle _glideTurn;
};

}  // namespace game
