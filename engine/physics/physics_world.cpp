// World set-up, the pair filter, listeners and the fixed step.
#include "engine/physics/physics_world.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_world_internal.h"
#include "engine/physics/trigger_overlap.h"

// Owns the life of the Bullet world, chooses which objects may touch and advances the simulation
// one fixed step at a time. A candidate pair first has to pass PairFilter; Dispatcher then hands
// trigger pairs to TestTriggerPair, which appends to _triggerHits, and leaves other pairs to
// Bullet. Step ties this together: pre-step listeners, PrepareBodies, Bullet, post-step listeners,
// then GatherContacts. While it runs, _stepping is set, which is what RefuseWhileStepping checks.
static_assert(sizeof(btScalar) == sizeof(float), "the engine is built on single-precision Bullet");

namespace engine {

// Decides which pairs of objects Bullet looks at: layers must collide, a body never meets
// its own shapes, two solids need a dynamic body between them and a trigger needs a body
// that moves (a static trigger does not watch the static world).
class PhysicsWorld::PairFilter : public btOverlapFilterCallback {
  public:
    explicit PairFilter(const PhysicsWorld& world) : _world(world) {}

    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // Both directions must agree: each object's group bit has to appear in the other's mask,
        // so one refusing side is enough to drop the pair.
        if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0 ||
            (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0) {
            return false;
        }
        const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        if (a->getUserIndex() == b->getUserIndex())
            return false;
        const int fa = a->getUserIndex3();
        const int fb = b->getUserIndex3();
        // The flags are OR-ed, so either side may supply them. A moving trigger against a static
        // wall has both the trigger and the moves bit and is wanted; a moving solid that is not
        // dynamic against the same wall lacks the dynamic bit and is not.
        const bool wanted = ((fa | fb) & kObjectTrigger) != 0 ? ((fa | fb) & kObjectMoves) != 0
                                                              : ((fa | fb) & kObjectDynamic) != 0;
        // A trailer's shapes (its triggers too) and its tractor's leave each other alone.
        return wanted && !_world.AreJoinedWithoutCollision(_world.OwnerOf(a), _world.OwnerOf(b));
    }

  private:
    const PhysicsWorld& _world;
};

// Pairs with a trigger go through the quick overlap tests; everything else through Bullet.
class PhysicsWorld::Dispatcher : public btCollisionDispatcher {
  public:
    Dispatcher(btCollisionConfiguration* config, PhysicsWorld& world)
        : btCollisionDispatcher(config), world(world) {
        setNearCallback(&NearCallback);
    }
    PhysicsWorld& world;

  private:
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info) {
        const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        // This path bypasses Bullet's default callback, which normally asks needsCollision itself,
        // so the question has to be put here too.
        if (((a->getUserIndex3() | b->getUserIndex3()) & kObjectTrigger) != 0 &&
            dispatcher.needsCollision(a, b)) {
            // The cast holds because only this class's constructor installs the callback. A false
            // result means the quick tests gave up on the pair, and it falls through to Bullet
            // below.
            if (static_cast<Dispatcher&>(dispatcher).world.TestTriggerPair(*a, *b))
                return;
        }
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    }
};

// The initialisers follow the declaration order in the header, which matters because _world is
// built from the four objects before it. The dispatcher and the filter receive a reference to a
// world still under construction and merely store it here.
PhysicsWorld::PhysicsWorld()
    : _config(std::make_unique<btDefaultCollisionConfiguration>()),
      _dispatcher(std::make_unique<Dispatcher>(_config.get(), *this)),
      _broadphase(std::make_unique<btDbvtBroadphase>()),
      _solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      _world(std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(),
                                                       _solver.get(), _config.get())),
      _filter(std::make_unique<PairFilter>(*this)),
      _emptyShape(std::make_unique<btEmptyShape>()) {
    _world->setGravity(ToBt(_gravity));
    _world->getPairCache()->setOverlapFilterCallback(_filter.get());
    // Static objects only need new bounds when they are moved, which the world does itself.
    _world->setForceUpdateAllAabbs(false);
    // Fills index 0 of each table, so that the first real slot is 1 and no live handle tests as
    // false.
    _bodies.resize(1);
    _shapes.resize(1);
    _joints.resize(1);
    // Starting capacities rather than limits: the vectors still grow when a step needs more.
    _raw.reserve(256);
    _triggerHits.reserve(64);
    _pairs.reserve(128);
    _previousPairs.reserve(128);
    _events.reserve(256);
    _contacts.reserve(256);
}

// Bullet holds plain pointers to constraints and objects, so everything leaves the world before
// its slot is freed, with joints first because they refer to bodies.
PhysicsWorld::~PhysicsWorld() {
    for (JointSlot& joint : _joints) {
        if (joint.alive)
            _world->removeConstraint(joint.constraint.get());
    }
    for (ShapeSlot& shape : _shapes) {
        if (shape.alive)
            DetachSeparate(shape);
    }
    for (BodySlot& body : _bodies) {
        if (body.alive)
            RemoveFromWorld(body);
    }
    _joints.clear();
    _shapes.clear();
    _bodies.clear();
    // Done by hand because members die in reverse declaration order, which would destroy _filter
    // while the world that uses it still exists.
    _world.reset();
}

void PhysicsWorld::SetFixedDeltaTime(float seconds) {
    // Written as a negated comparison so that NaN is refused as well; infinity is caught by the
    // second test.
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        Debug::LogError(
            Format("Physics step {0} s refused: the step must be above zero.", seconds));
        return;
    }
    _fixedDeltaTime = seconds;
    // Bullet's damping value depends on the step length, so each live body's must be worked out
    // again.
    for (BodySlot& body : _bodies) {
        if (body.alive && body.rigid) {
            body.rigid->setDamping(BulletDamping(body.drag), BulletDamping(body.angularDrag));
        }
    }
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    _gravity = gravity;
    _world->setGravity(ToBt(gravity));
    // Bullet keeps gravity per body, and its world call skips sleeping ones. Setting it here
    // reaches those too, and waking them lets a resting body react to the new direction.
    for (BodySlot& body : _bodies) {
        if (body.alive && body.inWorld && body.useGravity && body.type == BodyType::Dynamic) {
            body.rigid->setGravity(ToBt(gravity));
            body.rigid->activate(true);
        }
    }
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (RefuseWhileStepping("change the layer matrix"))
        return;
    if (!LayerMatrix::IsValidLayer(a) || !LayerMatrix::IsValidLayer(b)) {
        Debug::LogError(
            Format("Layer collision {0} x {1} refused: layers run from 0 to 31.", a, b));
        return;
    }
    // An unchanged setting returns early, which spares rebuilding every body.
    if (_layers.Collides(a, b) == collide)
        return;
    _layers.SetCollides(a, b, collide);
    // Existing pairs were accepted under the old matrix: re-enter every object.
    for (uint32_t i = 1; i < _bodies.size(); ++i) {
        if (_bodies[i].alive)
            RebuildBody(i);
    }
}

void PhysicsWorld::AddStepListener(PhysicsStepListener* listener) {
    if (listener == nullptr)
        return;
    // A listener added twice would otherwise be called twice per step.
    if (std::find(_listeners.begin(), _listeners.end(), listener) == _listeners.end()) {
        _listeners.push_back(listener);
    }
}

void PhysicsWorld::RemoveStepListener(PhysicsStepListener* listener) {
    _listeners.erase(std::remove(_listeners.begin(), _listeners.end(), listener), _listeners.end());
}

bool PhysicsWorld::RefuseWhileStepping(const char* what) const {
    if (!_stepping)
        return false;
    Debug::LogError(
        Format("Physics: cannot {0} while the world steps; do it after the step.", what));
    return true;
}

// Solves (1 - d)^dt = 1 / (1 + drag * dt) for d. Zero, negative and NaN drag all give no damping.
float PhysicsWorld::BulletDamping(float drag) const {
    // Our drag slows a body by v / (1 + drag * dt) per step; Bullet damps by (1 - d)^dt.
    if (!(drag > 0))
        return 0.0f;
    const float perStep = 1.0f / (1.0f + drag * _fixedDeltaTime);
    // With drag 1 and a step of 0.02 s, perStep is about 0.9804; raised to the power 50 it is
    // about 0.372, so d is about 0.628.
    return std::clamp(1.0f - std::pow(perStep, 1.0f / _fixedDeltaTime), 0.0f, 1.0f);
}

// Runs after the pre-step listeners, so velocities they set are also subject to the axis locks.
void PhysicsWorld::PrepareBodies() {
    for (uint32_t i = 1; i < _bodies.size(); ++i) {
        BodySlot& body = _bodies[i];
        if (!body.alive || !body.Moves())
            continue;
        btRigidBody& rigid = *body.rigid;
        if (body.type == BodyType::Dynamic && (body.locks.position | body.locks.rotation) != 0) {
            // Locked axes hold still even when a velocity was set on them directly.
            btVector3 v = rigid.getLinearVelocity();
            btVector3 w = rigid.getAngularVelocity();
            for (int axis = 0; axis < 3; ++axis) {
                // A position lock of 5 (binary 101) clears X and Z and leaves Y alone.
                if ((body.locks.position >> axis) & 1)
                    v[axis] = 0;
                if ((body.locks.rotation >> axis) & 1)
                    w[axis] = 0;
            }
            rigid.setLinearVelocity(v);
            rigid.setAngularVelocity(w);
        }
        // Taken after the locks are applied and before Bullet changes it, since collisions in the
        // step will alter the velocity.
        body.velocityBefore = rigid.getLinearVelocity();
        SyncSeparate(body);
    }
}

// Returns false as soon as one shape combination is unsupported. Hits are collected locally until
// the end, so a pair handed back to Bullet leaves nothing behind in _triggerHits.
bool PhysicsWorld::TestTriggerPair(const btCollisionObject& a, const btCollisionObject& b) {
    // Every shape of A against every shape of B; small bodies, so a flat loop.
    constexpr int kMaxHits = 64;
    TriggerHit hits[kMaxHits];
    int count = 0;
    // For a compound, the child's pose is relative to the object and must be combined with the
    // object's; a single shape ignores the index.
    auto shapes = [](const btCollisionObject& object, int i, const btCollisionShape** shape,
                     btTransform* pose) {
        const btCollisionShape* own = object.getCollisionShape();
        if (!own->isCompound()) {
            *shape = own;
            *pose = object.getWorldTransform();
            return;
        }
        const auto* compound = static_cast<const btCompoundShape*>(own);
        *shape = compound->getChildShape(i);
        *pose = object.getWorldTransform() * compound->getChildTransform(i);
    };
    auto countOf = [](const btCollisionObject& object) {
        const btCollisionShape* own = object.getCollisionShape();
        return own->isCompound() ? static_cast<const btCompoundShape*>(own)->getNumChildShapes()
                                 : 1;
    };
    const int na = countOf(a), nb = countOf(b);
    for (int i = 0; i < na; ++i) {
        const btCollisionShape* sa;
        btTransform pa;
        shapes(a, i, &sa, &pa);
        for (int j = 0; j < nb; ++j) {
            const btCollisionShape* sb;
            btTransform pb;
            shapes(b, j, &sb, &pb);
            const int overlap = PrimitivesOverlap(*sa, pa, *sb, pb);
            if (overlap < 0)
                return false;
            // Once 64 hits are stored further ones are dropped, but the loop goes on, because a
            // later unsupported shape must still return false.
            if (overlap == 0 || count == kMaxHits)
                continue;
            // A child index of -1 marks an object that is a single shape, not a compound.
            const ShapeId ida = ResolveShape(&a, a.getCollisionShape()->isCompound() ? i : -1);
            const ShapeId idb = ResolveShape(&b, b.getCollisionShape()->isCompound() ? j : -1);
            // Pairs with an unresolved shape are left out. The stored point is midway between the
            // two shape origins: x = 0 and x = 2 give x = 1.
            if (ida && idb)
                hits[count++] = {ida, idb, (pa.getOrigin() + pb.getOrigin()) * 0.5f};
        }
    }
    for (int i = 0; i < count; ++i)
        _triggerHits.push_back(hits[i]);
    return true;
}

void PhysicsWorld::Step() {
    if (_stepping) {
        Debug::LogError("Physics: Step called from inside a step; ignored.");
        return;
    }
    _stepping = true;
    for (PhysicsStepListener* listener : _listeners)
        listener->OnPreStep(_fixedDeltaTime);
    PrepareBodies();
    // Emptied just before Bullet runs, because the near callback appends to it during
    // stepSimulation.
    _triggerHits.clear();
    // With zero substeps allowed, Bullet advances once by exactly the given time instead of
    // accumulating it and interpolating.
    _world->stepSimulation(_fixedDeltaTime, 0, _fixedDeltaTime);
    for (PhysicsStepListener* listener : _listeners)
        listener->OnPostStep(_fixedDeltaTime);
    GatherContacts();
    _stepping = false;
    // Counted last, so listeners called during a step still see the number of steps finished
    // before it.
    ++_stepCount;
}

}  // namespace engine
