// Delivery of the step's contact events to behaviours. Collision and trigger callbacks go
// to every behaviour on the collider's object and, when different, on its body's object,
// enabled or not (a disabled behaviour may want to wake up on a hit).
#include <glm/gtc/quaternion.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {

// Calls CALL on each behaviour of OBJECT, stopping if the object goes inactive or away.
template <class Call>
void ForEachBehaviour(GameObject* object, Call&& call) {
    const Ref<GameObject> ref(object);
    for (size_t i = 0; ref && ref->ActiveInHierarchy() && i < ref->Components().size(); ++i) {
        if (auto* behaviour = dynamic_cast<Behaviour*>(ref->Components()[i].get())) {
            call(*behaviour);
        }
    }
}

// The collider's object, then its body's object when that is another one.
template <class Alive, class Call>
void ForEachTarget(Collider& self, Alive&& alive, Call&& call) {
    GameObject* own = self.gameObject;
    Rigidbody* body = self.AttachedRigidbody();
    GameObject* bodyObject = body != nullptr ? body->gameObject : nullptr;
    ForEachBehaviour(own, call);
    if (bodyObject != nullptr && bodyObject != own && alive())
        ForEachBehaviour(bodyObject, call);
}

}  // namespace

void PhysicsModule::DeliverEvents() {
    const std::vector<ContactEvent>& events = _world.Events();
    for (size_t i = 0; i < events.size(); ++i) {
        const ContactEvent& event = events[i];
        if (!BothAlive(event))
            continue;
        if (event.trigger) {
            auto* a = static_cast<Collider*>(_world.ShapeUserData(event.shapeA));
            auto* b = static_cast<Collider*>(_world.ShapeUserData(event.shapeB));
            const Ref<Collider> refA(a), refB(b);
            DeliverTrigger(*a, *b, event.phase);
            if (!BothAlive(event) || !refA || !refB)
                continue;
            DeliverTrigger(*b, *a, event.phase);
        } else {
            DeliverCollision(event, true);
            if (!BothAlive(event))
                continue;
            DeliverCollision(event, false);
        }
    }
}

void PhysicsModule::DeliverTrigger(Collider& self, Collider& other, ContactPhase phase) {
    const Ref<Collider> otherRef(&other);
    const Ref<Collider> selfRef(&self);
    auto alive = [&] { return selfRef && otherRef && self.Shape() && other.Shape(); };
    ForEachTarget(self, alive, [&](Behaviour& behaviour) {
        if (!alive())
            return;
        switch (phase) {
            case ContactPhase::Enter:
                behaviour.OnTriggerEnter(&other);
                break;
            case ContactPhase::Stay:
                behaviour.OnTriggerStay(&other);
                break;
            case ContactPhase::Exit:
                behaviour.OnTriggerExit(&other);
                break;
        }
    });
}

void PhysicsModule::DeliverCollision(const ContactEvent& event, bool sideA) {
    auto* self = static_cast<Collider*>(_world.ShapeUserData(sideA ? event.shapeA : event.shapeB));
    auto* other = static_cast<Collider*>(_world.ShapeUserData(sideA ? event.shapeB : event.shapeA));
    Collision collision;
    collision.collider = other;
    collision.rigidbody = other->AttachedRigidbody();
    collision.gameObject =
        collision.rigidbody != nullptr ? collision.rigidbody->gameObject : other->gameObject;
    collision.transform = collision.gameObject->transform;
    // The event's velocity is A's minus B's; each side is told the other's minus its own.
    collision.relativeVelocity = sideA ? -event.relativeVelocity : event.relativeVelocity;
    _scratch.clear();
    for (uint32_t k = 0; k < event.contactCount; ++k) {
        const WorldContact& raw = _world.Contacts()[event.firstContact + k];
        ContactPoint point;
        point.point = raw.point;
        point.normal = sideA ? raw.normal : -raw.normal;
        point.separation = raw.separation;
        point.thisCollider = self;
        point.otherCollider = other;
        _scratch.push_back(point);
    }
    collision.contacts = _scratch.data();
    collision.contactCount = static_cast<int>(_scratch.size());
    auto alive = [&] { return BothAlive(event); };
    ForEachTarget(*self, alive, [&](Behaviour& behaviour) {
        if (!alive())
            return;
        switch (event.phase) {
            case ContactPhase::Enter:
                behaviour.OnCollisionEnter(collision);
                break;
            case ContactPhase::Stay:
                behaviour.OnCollisionStay(collision);
                break;
            case ContactPhase::Exit:
                behaviour.OnCollisionExit(collision);
                break;
        }
    });
}

}  // namespace engine
