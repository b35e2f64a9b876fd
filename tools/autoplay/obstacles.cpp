// Gathering the things in the way and following the ones that move.
#include "tools/autoplay/obstacles.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "tools/autoplay/footprint.h"

namespace autoplay {

namespace {

// Turns the level's colliders into boxes in route coordinates and tracks those that move. Gather
// has to run first: it filters the colliders, cuts long ones into pieces and stores one Obstacle
// per piece that stands near the road. Observe then goes over that same list, re-measures a piece
// only when its transform has changed, and updates its speed, sweep and time of last movement.
// Both measure through MeasureOnRoute, which carries each piece's segment hint from one search to
// the next.
constexpr int kGroundLayer = 10;
constexpr float kTruckHeight = 4.0f;  // m: what hangs higher passes over every truck
constexpr float kFlat = 0.12f;        // m: what rises less above the road is driven over
constexpr float kPieceLength = 2;     // m: long colliders are judged in pieces this long

bool Under(const engine::Transform& t, const engine::Transform* root) {
    return root != nullptr && t.IsChildOf(root);
}

// The tag may sit on a parent, so the walk goes up from the collider's own object to the root.
bool TaggedWorker(const engine::GameObject& object) {
    for (const engine::Transform* t = object.transform; t != nullptr; t = t->Parent())
        if (t->gameObject->CompareTag("worker"))
            return true;
    return false;
}

}  // namespace

void RouteBox::Grow(const RouteBox& other) {
    s0 = std::min(s0, other.s0);
    s1 = std::max(s1, other.s1);
    l0 = std::min(l0, other.l0);
    l1 = std::max(l1, other.l1);
}

// The out values are written only on success; the hint moves on with every point located, so
// neighbouring points search from near each other.
bool MeasureOnRoute(const engine::Collider& collider, int piece, int pieces, const Route& route,
                    RouteBox* out, float* bottom, float* top, int* hint) {
    Footprint print;
    if (!FootprintOf(collider, &print, piece, pieces) || print.count == 0)
        return false;
    // The box starts inside out, so the first point sets all four sides. Each point counts as a
    // circle of the print's radius.
    RouteBox box{1e30f, -1e30f, 1e30f, -1e30f};
    for (int i = 0; i < print.count; ++i) {
        const RoutePlace place = route.Locate(print.points[i], *hint);
        *hint = place.segment;
        box.s0 = std::min(box.s0, place.station - print.radius);
        box.s1 = std::max(box.s1, place.station + print.radius);
        box.l0 = std::min(box.l0, place.offset - print.radius);
        box.l1 = std::max(box.l1, place.offset + print.radius);
    }
    *out = box;
    *bottom = print.bottom;
    *top = print.top;
    return true;
}

void ObstacleMap::Gather(engine::Engine& engine, const Route& route, const Ignored& ignored,
                         float reach) {
    _obstacles.clear();
    _gathered = true;
    for (engine::Collider* collider : engine.FindObjectsOfType<engine::Collider>()) {
        const engine::GameObject& object = *collider->gameObject;
        const engine::Transform& t = *collider->transform;
        if (collider->isTrigger || !collider->IsEnabled() || object.Layer() == kGroundLayer ||
            object.CompareTag("Ground") || Under(t, ignored.truck) || Under(t, ignored.cargo) ||
            Under(t, ignored.crane) || Under(t, ignored.road))
            continue;
        const int pieces = PiecesOf(*collider, kPieceLength);
        for (int piece = 0; piece < pieces; ++piece) {
            Obstacle obstacle;
            obstacle.piece = piece;
            obstacle.pieces = pieces;
            float bottom = 0, top = 0;
            if (!MeasureOnRoute(*collider, piece, pieces, route, &obstacle.now, &bottom, &top,
                                &obstacle.hint))
                continue;
            const RouteBox& at = obstacle.now;
            // The height is taken at the middle of the box, clamped because a box may lie before
            // the start or past the end of the route. With the surface at 1 m, a top at 1.1 m is
            // driven over and a bottom at 5.2 m is passed under.
            const float surface =
                route.HeightAt(std::clamp((at.s0 + at.s1) * 0.5f, 0.0f, route.Length()));
            if (top < surface + kFlat || bottom > surface + kTruckHeight)
                continue;
            // With a half width of 4 m and a reach of 10 m the edge is 14 m: offsets 13 to 16 are
            // kept, 15 to 17 are dropped.
            const float edge = route.HalfWidth() + reach;
            if (at.l1 < -edge || at.l0 > edge || at.s1 < -reach || at.s0 > route.Length() + reach)
                continue;
            obstacle.collider = collider;
            obstacle.worker = TaggedWorker(object);
            obstacle.sweep = at;
            obstacle.lastPosition = t.Position();
            obstacle.lastRotation = t.Rotation();
            _obstacles.push_back(obstacle);
        }
    }
    _obstacles.reserve(_obstacles.size());
}

void ObstacleMap::Observe(const Route& route, float time) {
    const float dt = time - _lastTime;
    _lastTime = time;
    for (Obstacle& o : _obstacles) {
        const engine::Collider* collider = o.collider.Get();
        if (collider == nullptr)
            continue;
        const engine::Transform& t = *collider->transform;
        const glm::vec3 position = t.Position();
        const glm::quat rotation = t.Rotation();
        // A quaternion and its negative are the same rotation, hence the absolute value; the limit
        // is a turn of about half a degree. The last pose is stored only after a measured move, so
        // slow creep adds up until it passes the limit.
        const bool moved = glm::distance(position, o.lastPosition) > 0.01f ||
                           std::abs(glm::dot(rotation, o.lastRotation)) < 1 - 1e-5f;
        if (!moved) {
            // A still look fades the speed instead of zeroing it: 5 m/s becomes 4, then 3.2.
            o.speedS *= 0.8f;
            o.speedL *= 0.8f;
            continue;
        }
        RouteBox box;
        float bottom = 0, top = 0;
        if (!MeasureOnRoute(*collider, o.piece, o.pieces, route, &box, &bottom, &top, &o.hint))
            continue;
        // Two looks at the same time would divide by zero. Speed is the shift of the box's centre:
        // 0.1 m in 0.02 s is 5 m/s, which takes a resting speed to 2.5 and, if repeated, to 3.75.
        if (dt > 0) {
            // Smoothed over a few looks: a body's small jitter should not read as a dash.
            const float ds = ((box.s0 + box.s1) - (o.now.s0 + o.now.s1)) * 0.5f / dt;
            const float dl = ((box.l0 + box.l1) - (o.now.l0 + o.now.l1)) * 0.5f / dt;
            o.speedS += (ds - o.speedS) * 0.5f;
            o.speedL += (dl - o.speedL) * 0.5f;
        }
        o.now = box;
        o.sweep.Grow(box);
        o.lastMoved = time;
        o.everMoved = true;
        o.lastPosition = position;
        o.lastRotation = rotation;
    }
}

}  // namespace autoplay
