// Turns Bullet's contact manifolds after a step into enter / stay / exit events per pair
// of shapes. Pairs are keyed by the shapes' serial numbers and kept sorted, so the events
// come out in the same order on every run. Everything here reuses its buffers.
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <algorithm>

#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_internal.h"

namespace engine {
namespace {

// Solid shapes count as touching a little before they meet, as contact points appear;
// triggers only once they truly overlap.
constexpr float kTouchDistance = 0.01f;

}  // namespace

void PhysicsWorld::GatherContacts() {
    _raw.clear();
    uint32_t order = 0;
    // Each pair is stored with the lower serial first, so a pair has one key whichever way
    // Bullet reported it; the normal turns with it (it points from b towards a).
    auto add = [&](ShapeId a, ShapeId b, bool trigger, const WorldContact& point) {
        uint32_t serialA = _shapes[a.index].serial;
        uint32_t serialB = _shapes[b.index].serial;
        RawContact raw{0, order++, a, b, trigger, point};
        if (serialA > serialB) {
            std::swap(raw.a, raw.b);
            std::swap(serialA, serialB);
            raw.point.normal = -raw.point.normal;
        }
        raw.key = (static_cast<uint64_t>(serialA) << 32) | serialB;
        _raw.push_back(raw);
    };
    btDispatcher* dispatcher = _world->getDispatcher();
    const int manifolds = dispatcher->getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(m);
        const int count = manifold->getNumContacts();
        if (count == 0)
            continue;
        const btCollisionObject* objectA = manifold->getBody0();
        const btCollisionObject* objectB = manifold->getBody1();
        const bool trigger =
            ((objectA->getUserIndex3() | objectB->getUserIndex3()) & kObjectTrigger) != 0;
        const float limit = trigger ? 0.0f : kTouchDistance;
        for (int c = 0; c < count; ++c) {
            const btManifoldPoint& point = manifold->getContactPoint(c);
            if (point.getDistance() >= limit)
                continue;
            ShapeId a = ResolveShape(objectA, point.m_index0);
            ShapeId b = ResolveShape(objectB, point.m_index1);
            if (!a || !b || a == b)
                continue;
            WorldContact contact;
            contact.point =
                ToGlm((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
            contact.normal = ToGlm(point.m_normalWorldOnB);  // from B towards A
            contact.separation = point.getDistance();
            add(a, b, trigger, contact);
        }
    }
    for (const TriggerHit& hit : _triggerHits) {
        if (!IsValid(hit.a) || !IsValid(hit.b) || hit.a == hit.b)
            continue;
        WorldContact contact;
        contact.point = ToGlm(hit.point);
        contact.normal = glm::vec3(0.0f);
        contact.separation = 0.0f;
        add(hit.a, hit.b, true, contact);
    }
    std::sort(_raw.begin(), _raw.end(), [](const RawContact& x, const RawContact& y) {
        return x.key != y.key ? x.key < y.key : x.order < y.order;
    });

    _pairs.clear();
    _contacts.clear();
    for (const RawContact& raw : _raw) {
        if (_pairs.empty() || _pairs.back().key != raw.key) {
            _pairs.push_back(
                {raw.key, raw.a, raw.b, raw.trigger, static_cast<uint32_t>(_contacts.size()), 0});
        }
        _contacts.push_back(raw.point);
        ++_pairs.back().contactCount;
    }

    _events.clear();
    auto emit = [this](const Pair& pair, ContactPhase phase) {
        ContactEvent event;
        event.phase = phase;
        event.trigger = pair.trigger;
        event.shapeA = pair.a;
        event.shapeB = pair.b;
        const ShapeSlot& a = _shapes[pair.a.index];
        const ShapeSlot& b = _shapes[pair.b.index];
        event.bodyA = {a.body, _bodies[a.body].generation};
        event.bodyB = {b.body, _bodies[b.body].generation};
        event.relativeVelocity =
            ToGlm(_bodies[a.body].velocityBefore - _bodies[b.body].velocityBefore);
        if (phase != ContactPhase::Exit) {
            event.firstContact = pair.firstContact;
            event.contactCount = pair.contactCount;
        }
        _events.push_back(event);
    };
    size_t now = 0, before = 0;
    while (now < _pairs.size() || before < _previousPairs.size()) {
        if (before == _previousPairs.size() ||
            (now < _pairs.size() && _pairs[now].key < _previousPairs[before].key)) {
            emit(_pairs[now++], ContactPhase::Enter);
        } else if (now == _pairs.size() || _previousPairs[before].key < _pairs[now].key) {
            const Pair& gone = _previousPairs[before++];
            // A pair whose shape was removed in the meantime just ends, unreported.
            if (IsValid(gone.a) && IsValid(gone.b))
                emit(gone, ContactPhase::Exit);
        } else {
            emit(_pairs[now++], ContactPhase::Stay);
            ++before;
        }
    }
    std::swap(_pairs, _previousPairs);
}

}  // namespace engine
