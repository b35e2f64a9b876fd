// The rope component: builds its solver on wake and steps it with the physics.
#include "engine/rope/verlet_rope.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/rope/rope_body_link.h"

namespace engine {

// Ties a RopeSolver to scene objects. Waking copies the fields into settings, validates them and
// lays out the particles; each fixed step then refreshes the tear settings, pulls linked bodies
// back within reach, pins the ends to their anchors and steps the solver. An unbuilt solver marks
// a rope that is not simulated, and the step and length methods return early on it.
void VerletRope::Reflect(Reflector<VerletRope>& r) {
    r.Field("restLength", &VerletRope::restLength)
        .Field("resolution", &VerletRope::resolution)
        .Field("maxParticles", &VerletRope::maxParticles)
        .Field("iterations", &VerletRope::iterations)
        .Field("gravity", &VerletRope::gravity)
        .Field("damping", &VerletRope::damping)
        .Field("cursorEnd", &VerletRope::cursorEnd)
        .Field("startAttachment", &VerletRope::startAttachment)
        .Field("startOffset", &VerletRope::startOffset)
        .Field("endAttachment", &VerletRope::endAttachment)
        .Field("endOffset", &VerletRope::endOffset)
        .Field("tearingEnabled", &VerletRope::tearingEnabled)
        .Field("tearResistanceMultiplier", &VerletRope::tearResistanceMultiplier)
        .Check([](const VerletRope& rope, FieldProblems& problems) {
            RopeSolver::Check(rope.Settings(), problems);
        });
}

void VerletRope::Awake() {
    Build();
}

// tearStrainPerUnit is not copied, so it keeps its default 0.001: a multiplier of 1000 tears at a
// strain of 1, double length.
RopeSettings VerletRope::Settings() const {
    RopeSettings settings;
    settings.restLength = restLength;
    settings.resolution = resolution;
    settings.maxParticles = maxParticles;
    settings.iterations = iterations;
    settings.gravity = gravity;
    settings.damping = damping;
    settings.cursorEnd = cursorEnd;
    settings.tearingEnabled = tearingEnabled;
    settings.tearResistanceMultiplier = tearResistanceMultiplier;
    return settings;
}

void VerletRope::Build() {
    const RopeSettings settings = Settings();
    const std::string problem = RopeSolver::Validate(settings);
    if (!problem.empty()) {
        Debug::LogError(Format("VerletRope on '{0}': {1}; the rope is not simulated",
                               gameObject->Path(), problem));
        // An empty solver makes IsBuilt false, so a failed rebuild also stops a rope that was
        // running.
        _solver = RopeSolver{};
        return;
    }
    const glm::vec3 start = AnchorPoint(RopeEnd::Start);
    // A free end's anchor is read from the solver's particles, which a first build does not have
    // yet, so gravity gives the direction instead. Only the direction counts: with anchors 3 m
    // apart and a 5 m rope, the last particle lies 2 m past its anchor until the first step pins
    // it.
    const glm::vec3 direction =
        Attachment(RopeEnd::End) != nullptr ? AnchorPoint(RopeEnd::End) - start : gravity;
    _solver.Build(settings, start, direction);
}

Transform* VerletRope::Attachment(RopeEnd end) const {
    return end == RopeEnd::Start ? startAttachment.Get() : endAttachment.Get();
}

glm::vec3 VerletRope::AnchorPoint(RopeEnd end) const {
    const Transform* target = Attachment(end);
    const glm::vec3 offset = end == RopeEnd::Start ? startOffset : endOffset;
    if (target != nullptr) {
        return target->TransformPoint(offset);
    }
    // A free start hangs from the rope's own object.
    return end == RopeEnd::Start ? transform->TransformPoint(offset)
                                 : _solver.EndPosition(RopeEnd::End);
}

// Only stores the binding; the next FixedUpdate pins or releases the end.
void VerletRope::SetAttachment(RopeEnd end, Transform* target, glm::vec3 offset) {
    if (end == RopeEnd::Start) {
        startAttachment = target;
        startOffset = offset;
    } else {
        endAttachment = target;
        endOffset = offset;
    }
}

// The restLength field is left alone, so another Build would return to the field's length.
bool VerletRope::SetRestLength(float length) {
    if (!_solver.IsBuilt()) {
        return false;
    }
    if (!_solver.SetRestLength(length)) {
        Debug::LogError(
            Format("VerletRope on '{0}': length {1} refused; a rope needs a "
                   "positive length in metres",
                   gameObject->Path(), length));
        return false;
    }
    return true;
}

float VerletRope::RestLength() const {
    return _solver.IsBuilt() ? _solver.RestLength() : 0;
}

float VerletRope::CurrentLength() const {
    return _solver.IsBuilt() ? _solver.CurrentLength() : 0;
}

// An end bound to a linked object keeps that object within the rope's reach of the other
// end, unless the rope would tear first (then it tears in the solver step instead).
void VerletRope::HoldLinkedBody(RopeEnd end) {
    const RopeEnd other = end == RopeEnd::Start ? RopeEnd::End : RopeEnd::Start;
    Transform* target = Attachment(end);
    // One tear anywhere frees the bodies at both ends.
    if (target == nullptr || Attachment(other) == nullptr || _solver.IsTorn()) {
        return;
    }
    RopeBodyLink* link = target->gameObject->GetComponent<RopeBodyLink>();
    if (link == nullptr || !link->IsActiveAndEnabled()) {
        return;
    }
    const float reach = _solver.RestLength();
    const glm::vec3 anchor = AnchorPoint(other);
    const glm::vec3 attach = AnchorPoint(end);
    // With reach 5 and a tear strain of 1 the limit is 10 m: a body at 8 m is pulled back to 5,
    // one at 11 m is left alone.
    if (_solver.TearingEnabled() &&
        glm::length(attach - anchor) > reach * (1 + _solver.TearStrain())) {
        return;  // stretched past what it can bear: let it tear
    }
    link->Constrain(attach, anchor, reach);
}

void VerletRope::FixedUpdate() {
    if (!_solver.IsBuilt()) {
        return;
    }
    _solver.SetTearingEnabled(tearingEnabled);
    // The field may change after validation; a limit of zero or less could tear a rope that is
    // barely stretched or even slack.
    _solver.SetTearResistanceMultiplier(tearResistanceMultiplier > 0 ? tearResistanceMultiplier
                                                                     : 1e-3f);
    // Bodies move before the pins are read, so the pins take the corrected positions. The end goes
    // first; the start moves only if the distance is still too long, for example when the end's
    // body is kinematic.
    HoldLinkedBody(RopeEnd::End);
    HoldLinkedBody(RopeEnd::Start);
    for (RopeEnd end : {RopeEnd::Start, RopeEnd::End}) {
        // The start is pinned even without an attachment, to the rope's own object; only the far
        // end can hang free.
        if (Attachment(end) != nullptr || end == RopeEnd::Start) {
            _solver.Pin(end, AnchorPoint(end));
        } else if (_solver.IsPinned(end)) {
            _solver.Unpin(end);
        }
    }
    _solver.Step(GetEngine().time.fixedDeltaTime);
}

}  // namespace engine

CQ_REGISTER_COMPONENT(engine::VerletRope)
