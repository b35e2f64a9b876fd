// RopeLine: draws a simulated rope (VerletRope) with a LineRenderer. Every frame, after the
// rope has stepped, it copies the rope's particle positions into the line (in the line's
// own space when it does not use world space), so a ribbon or a tube follows the rope.
// A torn rope is drawn up to its first tear: the piece still hanging from its start.
// Capacity for the rope's largest particle count is kept in the line from the first
// frame, so a steady frame allocates nothing.
//
// Scene data: {"type": "RopeLine", "rope": "hoist_rope", "line": "hoist_rope"} (both
// default to the components on this object).
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"

namespace engine {

class LineRenderer;
class VerletRope;

class RopeLine : public Behaviour {
  public:
    Ref<VerletRope> rope;
    Ref<LineRenderer> line;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    static void Reflect(Reflector<RopeLine>& r) {
        r.Field("rope", &RopeLine::rope).Field("line", &RopeLine::line);
    }

  private:
    // The rope's points now, copied into the line.
    void CopyPoints(const VerletRope& from, LineRenderer& to) const;
};

}  // namespace engine
