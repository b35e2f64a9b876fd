// RopeLine: rope particles into a line, once per frame.
#include "engine/render/rope_line.h"

#include <algorithm>
#include <span>

#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/type_of.h"
#include "engine/render/line_renderer.h"
#include "engine/rope/verlet_rope.h"

namespace engine {

// Feeds a line renderer with the particle positions of a simulated rope. Awake fills empty
// references from the same object, Start reserves room in the line's position list, and LateUpdate
// overwrites that list each frame through CopyPoints. Nothing is cached between frames, so the
// line follows the rope's current length and tears.
CQ_REGISTER_COMPONENT(RopeLine)

void RopeLine::Awake() {
    if (!rope)
        rope = gameObject->GetComponent<VerletRope>();
    if (!line)
        line = gameObject->GetComponent<LineRenderer>();
    if (!rope) {
        Debug::LogError(Format(
            "RopeLine on '{0}' has no rope to draw; add a VerletRope to it or set its 'rope'",
            gameObject->Path()));
    }
    if (!line) {
        Debug::LogError(Format(
            "RopeLine on '{0}' has no line to draw with; add a LineRenderer to it or set its "
            "'line'",
            gameObject->Path()));
    }
}

void RopeLine::Start() {
    // The rope has built itself by now (on its own wake): room for all it may grow to.
    if (VerletRope* r = rope.Get(); r != nullptr && line) {
        // The larger of the configured limit and the present point count wins, with a negative
        // limit taken as 0: a limit of -1 and 20 points reserve 20.
        const size_t most = std::max<size_t>(static_cast<size_t>(std::max(r->maxParticles, 0)),
                                             r->Positions().size());
        line->positions.reserve(most);
    }
}

void RopeLine::CopyPoints(const VerletRope& from, LineRenderer& to) const {
    std::span<const glm::vec3> points = from.Positions();
    size_t count = points.size();
    const RopeSolver& solver = from.Solver();
    if (solver.IsTorn()) {
        for (int segment = 0; segment < solver.SegmentCount(); ++segment) {
            if (solver.IsSegmentTorn(segment)) {
                // The tear cuts after the segment's first point: if segment 3 is the first torn
                // one, points 0 to 3 stay, four in all.
                count = static_cast<size_t>(segment) + 1;
                break;
            }
        }
    }
    to.positions.resize(count);
    if (to.useWorldSpace) {
        std::copy_n(points.begin(), count, to.positions.begin());
        return;
    }
    const Transform& space = *to.transform;
    for (size_t i = 0; i < count; ++i)
        to.positions[i] = space.InverseTransformPoint(points[i]);
}

void RopeLine::LateUpdate() {
    const VerletRope* from = rope.Get();
    LineRenderer* to = line.Get();
    // With either end absent the line keeps the points it last had.
    if (from == nullptr || to == nullptr)
        return;
    CopyPoints(*from, *to);
}

}  // namespace engine
