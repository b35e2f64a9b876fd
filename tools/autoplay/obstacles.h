// Obstacles: the solid things near the road as the player sees them, each with where it
// stands against the route (stations and offsets it covers) and whether and how it moves.
// Gathered once when the level is first seen; every look after that only re-measures what
// has moved, so a mover's sweep (the whole stretch it has been seen to cover) is known by
// the time the truck drives. Looks allocate nothing.
#pragma once

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "tools/autoplay/route.h"

namespace engine {
class Engine;
class Transform;
}  // namespace engine

namespace autoplay {

// A stretch of the route: stations S0..S1, offsets L0..L1.
struct RouteBox {
    float s0 = 0, s1 = 0, l0 = 0, l1 = 0;
    void Grow(const RouteBox& other);
    bool Overlaps(const RouteBox& other) const {
        return s0 < other.s1 && other.s0 < s1 && l0 < other.l1 && other.l0 < l1;
    }
};

struct Obstacle {
    engine::Ref<engine::Collider> collider;
    int piece = 0, pieces = 1;     // which piece of a long collider this is
    bool worker = false;           // hitting it ends the level at any speed
    RouteBox now;                  // where it stands on the route now
    RouteBox sweep;                // all it has covered since it was first seen
    float speedS = 0, speedL = 0;  // m/s along and across the route, smoothed
    float lastMoved = -1e9f;       // game time it was last seen moving
    bool everMoved = false;
    glm::vec3 lastPosition{0};
    glm::quat lastRotation{1, 0, 0, 0};
    int hint = -1;  // route segment of its last place

    // Seen moving in the last moment.
    bool Moving(float time) const { return time - lastMoved < kStillAfter; }
    static constexpr float kStillAfter = 1.5f;  // s without movement before it counts as still
};

class ObstacleMap {
  public:
    // What is not an obstacle: the truck with everything on it, the cargo, the crane.
    struct Ignored {
        const engine::Transform* truck = nullptr;
        const engine::Transform* cargo = nullptr;
        const engine::Transform* crane = nullptr;
        const engine::Transform* road = nullptr;  // the road builds its own surface
    };

    // Every solid, enabled collider within REACH m of the road's edges that stands above the
    // road surface there and below the truck's height, long ones in pieces of a few metres;
    // the ground ("Ground" tag or its layer 10) never counts.
    void Gather(engine::Engine& engine, const Route& route, const Ignored& ignored,
                float reach = 10);
    // Re-measures what moved since the last look, at game time TIME.
    void Observe(const Route& route, float time);

    const std::vector<Obstacle>& All() const { return _obstacles; }
    bool Gathered() const { return _gathered; }

  private:
    std::vector<Obstacle> _obstacles;
    float _lastTime = 0;
    bool _gathered = false;
};

// Where the piece PIECE of PIECES of COLLIDER stands against ROUTE, into OUT; false when
// its shape cannot be read. *HINT is the route segment to start the search from, updated.
bool MeasureOnRoute(const engine::Collider& collider, int piece, int pieces, const Route& route,
                    RouteBox* out, float* bottom, float* top, int* hint);

}  // namespace autoplay
