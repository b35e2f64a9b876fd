// BallJoint: made when both bodies exist, made again when either body is replaced.
#include "engine/physics/ball_joint.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/type_of.h"
#include "engine/physics/physics_module.h"

namespace engine {

void BallJoint::Awake() {
    // Join and Break use _module unchecked, so this must run before OnEnable.
    _module = &GetEngine().GetOrAddModule<PhysicsModule>();
}

void BallJoint::OnEnable() {
    Join();
}

void BallJoint::OnDisable() {
    Break();
}

void BallJoint::Join() {
    Rigidbody* own = GetComponent<Rigidbody>();
    Rigidbody* other = connectedBody.Get();
    if (own == nullptr || other == nullptr || !own->Body() || !other->Body() || own == other) {
        // A Rigidbody whose body does not exist yet is no error: Join returns quietly and
        // FixedUpdate tries again. Only lasting setup mistakes are logged, once, since the retry
        // comes every step.
        if (!_reported && (own == nullptr || other == nullptr || own == other)) {
            Debug::LogError(
                Format("BallJoint on '{0}' needs a Rigidbody on its object and a "
                       "different connectedBody; it holds nothing.",
                       gameObject->Path()));
            _reported = true;
        }
        return;
    }
    _a = own->Body();
    _b = other->Body();
    // The anchor is turned into a world point with the object's pose at this moment, so a rejoin
    // pins wherever the object then stands.
    _joint = _module->World().CreateBallJoint(_a, _b, transform->TransformPoint(anchor),
                                              enableCollision);
}

void BallJoint::Break() {
    _module->World().DestroyJoint(_joint);
    _joint = {};
    _a = _b = {};
}

void BallJoint::FixedUpdate() {
    Rigidbody* own = GetComponent<Rigidbody>();
    Rigidbody* other = connectedBody.Get();
    const BodyId a = own != nullptr ? own->Body() : BodyId{};
    const BodyId b = other != nullptr ? other->Body() : BodyId{};
    // Compares body handles, not Rigidbody pointers, so a body rebuilt under the same component
    // also forces a rejoin.
    if (_joint && _module->World().IsValid(_joint) && a == _a && b == _b)
        return;
    // Break clears the handles first: if Join then returns early, IsJoined is false and the next
    // step retries.
    Break();
    Join();
}

}  // namespace engine

CQ_REGISTER_COMPONENT(engine::BallJoint)
