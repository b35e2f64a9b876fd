// A simulated rope as a scene component: a Verlet particle chain (rope_solver.h) stepped
// with the physics, whose ends can be attached to transforms. Attachments are read every
// step, so pointing an end at another transform at run time moves the rope there. An end
// attached to an object with a RopeBodyLink also holds that object: it can never get
// farther from the rope's other end than the rope is long (a hook hanging on the rope, a
// load tied down by it). Tearing, when switched on, breaks the rope instead once it is
// stretched past its limit.
#pragma once

#include <span>

#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"
#include "engine/rope/rope_solver.h"

namespace engine {

class Transform;
class RopeBodyLink;

template <>
struct EnumNames<RopeEnd> {
    static constexpr std::pair<RopeEnd, const char*> values[] = {
        {RopeEnd::Start, "Start"},
        {RopeEnd::End, "End"},
    };
};

class VerletRope : public Behaviour {
  public:
    // Shape and simulation; read when the rope is built (on wake).
    float restLength = 5;      // metres
    float resolution = 0.25f;  // metres per segment
    int maxParticles = 128;
    int iterations = 10;
    glm::vec3 gravity{0, -9.81f, 0};
    float damping = 0.1f;
    RopeEnd cursorEnd = RopeEnd::Start;  // where a length cursor pays out and hauls in

    // Attachments: each end follows its target's point (the offset in the target's axes);
    // an end with no target hangs free. Change them at any time.
    Ref<Transform> startAttachment;
    glm::vec3 startOffset{0};
    Ref<Transform> endAttachment;
    glm::vec3 endOffset{0};

    // Tearing; read every step.
    bool tearingEnabled = false;
    float tearResistanceMultiplier = 1000;

    void Awake() override;
    void FixedUpdate() override;

    void SetAttachment(RopeEnd end, Transform* target, glm::vec3 offset = glm::vec3(0));
    // Lays the rope out again from its fields (for ropes set up in code after waking).
    void Rebuild() { Build(); }

    // Sets the rest length by paying out or hauling in at the cursor end. A length that is
    // not positive is refused with an error and the rope keeps its length.
    bool SetRestLength(float length);
    float RestLength() const;
    float CurrentLength() const;
    bool IsTorn() const { return _solver.IsBuilt() && _solver.IsTorn(); }
    bool IsBuilt() const { return _solver.IsBuilt(); }

    // For drawing: particle positions from the start end, and which segments have torn.
    std::span<const glm::vec3> Positions() const { return _solver.Positions(); }
    const RopeSolver& Solver() const { return _solver; }

    static void Reflect(Reflector<VerletRope>& r);

  private:
    RopeSettings Settings() const;
    Transform* Attachment(RopeEnd end) const;
    glm::vec3 AnchorPoint(RopeEnd end) const;
    void HoldLinkedBody(RopeEnd end);
    void Build();

    RopeSolver _solver;
};

}  // namespace engine
