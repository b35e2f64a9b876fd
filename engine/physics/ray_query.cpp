// Ray casts. The broadphase finds the objects whose bounds the ray crosses; each of their
// shapes is then tested here: boxes by the slab method and spheres by their equation, both
// exact at any size (Bullet's general convex cast drifts by centimetres on a long road
// slab), and anything else by Bullet's own per-shape cast. A ray that starts inside a
// shape does not hit it.
#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <cmath>

#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_internal.h"

namespace engine {
namespace {

// Rays are finite in Bullet; "as far as you like" means this far.
constexpr float kLongestRay = 100000.0f;

// Entry fraction of the segment FROM -> FROM + D into a box of half extents H, or false
// when it misses or starts inside.
bool RayBox(const btVector3& from, const btVector3& d, const btVector3& h, float* t,
            btVector3* normal) {
    // The span from enter to leave is the part of the segment inside every slab seen so far, as
    // fractions of D. It starts as the whole segment and each axis can only shrink it.
    float enter = 0.0f, leave = 1.0f;
    int axis = -1;
    float sign = 0.0f;
    for (int k = 0; k < 3; ++k) {
        // A segment parallel to this pair of faces never crosses them, and dividing by its
        // near-zero step would give useless fractions. It's enough that the start lies between the
        // faces.
        if (std::abs(d[k]) < 1e-12f) {
            if (from[k] < -h[k] || from[k] > h[k])
                return false;
            continue;
        }
        const float inv = 1.0f / d[k];
        // Fractions at which the segment's line crosses the two faces. From x = -5 with d = 10 and
        // h = 1 they are 0.4 and 0.6.
        float t1 = (-h[k] - from[k]) * inv;
        float t2 = (h[k] - from[k]) * inv;
        float faceSign = -1.0f;  // entering through the face at -h
        // Travelling towards negative values meets the face at +h first, so the crossings swap and
        // the normal points the other way.
        if (t1 > t2) {
            std::swap(t1, t2);
            faceSign = 1.0f;
        }
        // The last slab to be entered decides the face that is hit. The test is strict, so a start
        // inside or exactly on a face (t1 = 0) doesn't set an axis.
        if (t1 > enter) {
            enter = t1;
            axis = k;
            sign = faceSign;
        }
        leave = std::min(leave, t2);
        // An empty span means a miss. It also rules out a box beyond the end, where enter passes
        // 1, and one behind the start, where leave falls below 0.
        if (enter > leave)
            return false;
    }
    if (axis < 0)
        return false;  // started inside
    *t = enter;
    *normal = btVector3(0, 0, 0);
    (*normal)[axis] = sign;
    return true;
}

bool RaySphere(const btVector3& from, const btVector3& d, const btVector3& center, float radius,
               float* t, btVector3* normal) {
    const btVector3 m = from - center;
    // Squared distance from the start to the centre, less the squared radius: zero or below means
    // the start is on or in the sphere.
    const float c = m.length2() - radius * radius;
    if (c <= 0)
        return false;  // started inside
    const float a = d.length2();
    const float b = m.dot(d);
    // Quarter discriminant of a*t^2 + 2*b*t + c = 0. Starting 5 from the centre of a unit sphere
    // with a segment of 10 straight at it, a = 100, b = -50 and c = 24, so disc = 100 and the hit
    // is (50 - 10) / 100 = 0.4.
    const float disc = b * b - a * c;
    // From outside, b above zero means heading away from the centre. Checking a as well keeps a
    // zero-length segment from dividing by zero.
    if (b > 0 || disc < 0 || a <= 0)
        return false;
    // The smaller root is where the ray enters; the larger is where it leaves.
    const float hit = (-b - std::sqrt(disc)) / a;
    if (hit < 0 || hit > 1)
        return false;
    *t = hit;
    *normal = (m + d * hit).normalized();
    return true;
}

}  // namespace

// Walks the objects the broadphase offers and keeps the nearest accepted shape hit.
class PhysicsWorld::RayWalker : public btBroadphaseRayCallback {
  public:
    // Fills in the fields that Bullet's broadphase reads to test bounds. The two ends must differ,
    // or normalizing would divide by zero; CastRay checks that first.
    RayWalker(const PhysicsWorld& world, const btVector3& from, const btVector3& to,
              const RayFilter& filter)
        : _world(world), _from(from), _to(to), _filter(filter) {
        btVector3 dir = to - from;
        dir.normalize();
        for (int k = 0; k < 3; ++k) {
            // An axis the ray doesn't move along gets a huge inverse in place of a division by
            // zero.
            m_rayDirectionInverse[k] = dir[k] == 0 ? BT_LARGE_FLOAT : 1.0f / dir[k];
            m_signs[k] = m_rayDirectionInverse[k] < 0;
        }
        // The direction has unit length, so this limit is the ray's length in world units.
        m_lambda_max = dir.dot(to - from);
    }

    // The broadphase doesn't offer objects by distance, and the limit isn't shortened after a hit,
    // so each accepted object is tested and TestShape keeps the nearest.
    bool process(const btBroadphaseProxy* proxy) override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!_filter.AcceptObject(*object))
            return true;
        const btCollisionShape* shape = object->getCollisionShape();
        const btTransform& pose = object->getWorldTransform();
        if (shape->isCompound()) {
            const auto* compound = static_cast<const btCompoundShape*>(shape);
            for (int i = 0; i < compound->getNumChildShapes(); ++i) {
                // The child index lets ResolveShape tell which shape of the compound this is; -1
                // below stands for an object with a single shape.
                TestShape(*object, i, compound->getChildShape(i),
                          pose * compound->getChildTransform(i));
            }
        } else {
            TestShape(*object, -1, shape, pose);
        }
        return true;
    }

    RayResult best;
    bool hit = false;

  private:
    void TestShape(const btCollisionObject& object, int child, const btCollisionShape* shape,
                   const btTransform& pose) {
        const ShapeId id = _world.ResolveShape(&object, child);
        if (!id || !_filter.AcceptShape(id))
            return;
        float t = 1.0f;
        btVector3 normal(0, 0, 0);
        bool found = false;
        switch (shape->getShapeType()) {
            case BOX_SHAPE_PROXYTYPE: {
                const auto* box = static_cast<const btBoxShape*>(shape);
                // In the box's own space its faces line up with the axes. The pose only turns and
                // shifts, so the fraction found there holds in the world too.
                const btVector3 localFrom = pose.invXform(_from);
                const btVector3 localTo = pose.invXform(_to);
                found = RayBox(localFrom, localTo - localFrom, box->getHalfExtentsWithMargin(), &t,
                               &normal);
                // Directions need only the rotation. On a miss the normal is still zero and
                // turning it does no harm.
                normal = pose.getBasis() * normal;
                break;
            }
            case SPHERE_SHAPE_PROXYTYPE:
                found =
                    RaySphere(_from, _to - _from, pose.getOrigin(),
                              static_cast<const btSphereShape*>(shape)->getRadius(), &t, &normal);
                break;
            default: {
                // Takes capsules, triangle meshes and whatever else has no exact test above. The
                // flag selects Bullet's GJK cast for convex shapes instead of its default simplex
                // cast.
                btCollisionWorld::ClosestRayResultCallback single(_from, _to);
                single.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
                // Starting from the best fraction so far lets Bullet drop farther hits early.
                single.m_closestHitFraction = hit ? best.fraction : 1.0f;
                btTransform rayFrom = btTransform::getIdentity();
                btTransform rayTo = btTransform::getIdentity();
                rayFrom.setOrigin(_from);
                rayTo.setOrigin(_to);
                btCollisionWorld::rayTestSingle(
                    rayFrom, rayTo, const_cast<btCollisionObject*>(&object), shape, pose, single);
                found = single.hasHit();
                t = single.m_closestHitFraction;
                normal = single.m_hitNormalWorld;
                break;
            }
        }
        // On a tie the shape found first stays.
        if (!found || (hit && t >= best.fraction))
            return;
        hit = true;
        best.fraction = t;
        // A zero normal is passed on as it is, since normalizing it would divide by zero.
        best.normal = ToGlm(normal.length2() > 0 ? normal.normalized() : normal);
        best.shape = id;
        best.object = &object;
    }

    const PhysicsWorld& _world;
    btVector3 _from, _to;
    // Held by reference, so the filter must outlive the walk.
    const RayFilter& _filter;
};

bool PhysicsWorld::CastRay(const glm::vec3& from, const glm::vec3& to, const RayFilter& filter,
                           RayResult* result) const {
    const btVector3 a = ToBt(from), b = ToBt(to);
    if ((b - a).length2() <= 0)
        return false;
    RayWalker walker(*this, a, b, filter);
    _broadphase->rayTest(a, b, walker);
    if (!walker.hit)
        return false;
    // The result is written only on a hit, and callers that just want a yes or no may pass null.
    if (result != nullptr)
        *result = walker.best;
    return true;
}

// The public ray: a layer mask over shapes, triggers only when asked.
class PhysicsWorld::QueryFilter : public RayFilter {
  public:
    QueryFilter(const PhysicsWorld& world, uint32_t mask, TriggerQuery triggers)
        : _world(world), _mask(mask), _triggers(triggers) {}

    bool AcceptObject(const btCollisionObject& object) const override {
        // A positive index is the shape slot of an object with a single shape of its own, which
        // can be refused here before any geometry is tested.
        const int own = object.getUserIndex2();
        // A body's compound may mix layers: its shapes are sorted out one by one.
        if (own <= 0)
            return object.getUserIndex() > 0;
        return AcceptShape({static_cast<uint32_t>(own), _world._shapes[own].generation});
    }
    // Bit n of the mask stands for layer n: mask 5 accepts layers 0 and 2. The id's generation
    // isn't compared, so it must be a current one.
    bool AcceptShape(ShapeId id) const override {
        const ShapeSlot& slot = _world._shapes[id.index];
        if (!slot.enabled || ((_mask >> slot.layer) & 1) == 0)
            return false;
        return !slot.isTrigger || _triggers == TriggerQuery::Collide;
    }

  private:
    const PhysicsWorld& _world;
    uint32_t _mask;
    TriggerQuery _triggers;
};

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           uint32_t layerMask, TriggerQuery triggers, WorldRaycastHit* hit) const {
    const float length = glm::length(direction);
    // The comparisons are negated so that NaN fails them too. An infinite maxDistance passes and
    // is cut to kLongestRay below.
    if (!(length > 1e-6f) || !std::isfinite(length) || !(maxDistance > 0) ||
        !std::isfinite(origin.x + origin.y + origin.z)) {
        return false;
    }
    const float distance = std::min(maxDistance, kLongestRay);
    const glm::vec3 unit = direction / length;
    RayResult result;
    // The temporary filter lives until CastRay returns, which is as long as the walker needs it.
    if (!CastRay(origin, origin + unit * distance, QueryFilter(*this, layerMask, triggers),
                 &result)) {
        return false;
    }
    if (hit != nullptr) {
        // Fractions become world units here: a hit at 0.4 of a 20 unit ray is 8 away.
        hit->point = origin + unit * (distance * result.fraction);
        hit->distance = distance * result.fraction;
        hit->normal = result.normal;
        hit->shape = result.shape;
        hit->body = ShapeBody(result.shape);
        hit->shapeUserData = ShapeUserData(result.shape);
        hit->bodyUserData = BodyUserData(hit->body);
    }
    return true;
}

}  // namespace engine
