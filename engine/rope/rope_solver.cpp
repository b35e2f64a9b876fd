// Verlet rope: integrate, then relax the distance constraints a fixed number of times.
#include "engine/rope/rope_solver.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"

namespace engine {
namespace {

// The cursor segment is kept between these multiples of the resolution: longer ones are
// split off into a full segment, shorter ones merged into their neighbour.
constexpr float kSplitAbove = 2.0f;
constexpr float kMergeBelow = 0.5f;
// Shortest rope a cursor can leave: a two-particle rope never folds to a point.
constexpr float kMinSegment = 1e-3f;

bool Finite(float v) {
    return std::isfinite(v);
}

}  // namespace

void RopeSolver::Check(const RopeSettings& s, FieldProblems& problems) {
    if (!Finite(s.restLength) || s.restLength <= 0) {
        problems.Add("restLength", Format("rest length is {0}; a rope needs a positive length in "
                                          "metres",
                                          s.restLength));
    }
    if (!Finite(s.resolution) || s.resolution <= 0) {
        problems.Add("resolution", Format("resolution is {0}; give the segment length in metres "
                                          "(for example 0.25)",
                                          s.resolution));
    }
    if (s.maxParticles < 2) {
        problems.Add("maxParticles", Format("maxParticles is {0}; a rope needs at least 2 "
                                            "particles",
                                            s.maxParticles));
    }
    if (s.iterations < 1)
        problems.Add("iterations", Format("iterations is {0}; use at least 1", s.iterations));
    if (!Finite(s.damping) || s.damping < 0 || s.damping > 1) {
        problems.Add("damping",
                     Format("damping is {0}; use a fraction between 0 and 1", s.damping));
    }
    if (!Finite(s.tearResistanceMultiplier) || s.tearResistanceMultiplier <= 0) {
        problems.Add("tearResistanceMultiplier",
                     Format("tearResistanceMultiplier is {0}; use a positive value",
                            s.tearResistanceMultiplier));
    }
}

std::string RopeSolver::Validate(const RopeSettings& s) {
    FieldProblems problems;
    Check(s, problems);
    return problems.Empty() ? std::string() : problems.All().front().message;
}

void RopeSolver::Build(const RopeSettings& settings, glm::vec3 start, glm::vec3 direction) {
    _settings = settings;
    const int capacity = settings.maxParticles;
    int segments = static_cast<int>(std::ceil(settings.restLength / settings.resolution - 1e-4f));
    segments = std::clamp(segments, 1, capacity - 1);
    const int count = segments + 1;

    _position.clear();
    _previous.clear();
    _inverseMass.clear();
    _rest.clear();
    _torn.clear();
    _position.reserve(capacity);
    _previous.reserve(capacity);
    _inverseMass.reserve(capacity);
    _rest.reserve(capacity);
    _torn.reserve(capacity);
    _scratchPosition.reserve(capacity);
    _scratchPrevious.reserve(capacity);
    _scratchRest.reserve(capacity);

    const float len = glm::length(direction);
    const glm::vec3 dir = len > 1e-6f ? direction / len : glm::vec3(0, -1, 0);
    const float segment = settings.restLength / static_cast<float>(segments);
    for (int i = 0; i < count; ++i) {
        const glm::vec3 p = start + dir * (segment * static_cast<float>(i));
        _position.push_back(p);
        _previous.push_back(p);
        _inverseMass.push_back(1.0f);
    }
    for (int i = 0; i < segments; ++i) {
        _rest.push_back(segment);
        _torn.push_back(0);
    }
    _pinned[0] = _pinned[1] = false;
    _tornCount = 0;
    _maxStrain = 0;
    _capacityWarned = false;
}

void RopeSolver::Pin(RopeEnd end, glm::vec3 position) {
    const int e = end == RopeEnd::Start ? 0 : 1;
    _pinned[e] = true;
    _pin[e] = position;
    const int i = EndIndex(end);
    _inverseMass[i] = 0;
    _position[i] = position;
    _previous[i] = position;
}

void RopeSolver::Unpin(RopeEnd end) {
    const int e = end == RopeEnd::Start ? 0 : 1;
    _pinned[e] = false;
    _inverseMass[EndIndex(end)] = 1.0f;
}

bool RopeSolver::IsPinned(RopeEnd end) const {
    return _pinned[end == RopeEnd::Start ? 0 : 1];
}

glm::vec3 RopeSolver::EndPosition(RopeEnd end) const {
    return _position[EndIndex(end)];
}

void RopeSolver::Teleport(int particle, glm::vec3 position) {
    _position[particle] = position;
    _previous[particle] = position;
}

void RopeSolver::Step(float dt) {
    if (_position.empty() || !(dt > 0)) {
        return;
    }
    const float keep = std::max(0.0f, 1.0f - _settings.damping * dt);
    const glm::vec3 fall = _settings.gravity * (dt * dt);
    const int count = ParticleCount();
    for (int i = 0; i < count; ++i) {
        if (_inverseMass[i] == 0) {
            continue;
        }
        const glm::vec3 velocity = (_position[i] - _previous[i]) * keep;
        _previous[i] = _position[i];
        _position[i] += velocity + fall;
    }
    if (_pinned[0]) {
        _position[0] = _previous[0] = _pin[0];
    }
    if (_pinned[1]) {
        _position[count - 1] = _previous[count - 1] = _pin[1];
    }
    SolveConstraints();
    ApplyTether();
    CheckTearing();
}

// A rope held at one end: no particle may be farther from that end than the rope between
// them is long. Removes the stretch a few relaxation passes leave in a hanging rope.
void RopeSolver::ApplyTether() {
    if (_pinned[0] == _pinned[1]) {
        return;
    }
    const bool fromStart = _pinned[0];
    const int count = ParticleCount();
    const glm::vec3 anchor = fromStart ? _pin[0] : _pin[1];
    float reach = 0;
    for (int k = 1; k < count; ++k) {
        const int i = fromStart ? k : count - 1 - k;
        const int segment = fromStart ? k - 1 : count - 1 - k;
        if (_torn[segment]) {
            return;  // beyond a tear nothing holds the rope
        }
        reach += _rest[segment];
        const glm::vec3 d = _position[i] - anchor;
        const float dist2 = glm::dot(d, d);
        if (dist2 > reach * reach) {
            _position[i] = anchor + d * (reach / std::sqrt(dist2));
        }
    }
}

void RopeSolver::SolveConstraints() {
    const int segments = SegmentCount();
    glm::vec3* p = _position.data();
    const float* w = _inverseMass.data();
    const float* rest = _rest.data();
    const std::uint8_t* torn = _torn.data();
    for (int iteration = 0; iteration < _settings.iterations; ++iteration) {
        // Alternate the sweep direction so neither end is favoured.
        const bool forward = iteration % 2 == 0;
        for (int n = 0; n < segments; ++n) {
            const int i = forward ? n : segments - 1 - n;
            if (torn[i]) {
                continue;
            }
            const float wSum = w[i] + w[i + 1];
            if (wSum == 0) {
                continue;
            }
            const glm::vec3 d = p[i + 1] - p[i];
            const float len2 = glm::dot(d, d);
            if (len2 < 1e-12f) {
                continue;
            }
            const float len = std::sqrt(len2);
            const glm::vec3 correction = d * ((len - rest[i]) / (len * wSum));
            p[i] += correction * w[i];
            p[i + 1] -= correction * w[i + 1];
        }
    }
}

float RopeSolver::TearStrain() const {
    return _settings.tearResistanceMultiplier * _settings.tearStrainPerUnit;
}

// A piece of rope (a run of intact segments) is judged by its overall stretch, the tension
// a real rope would feel; relaxation passes leave stretch unevenly, so a single segment is
// a poor judge. A piece stretched too far tears at its most stretched segment.
void RopeSolver::CheckTearing() {
    const int segments = SegmentCount();
    const float limit = TearStrain();
    float maxStrain = 0;
    int runStart = 0;
    while (runStart < segments) {
        if (_torn[runStart]) {
            ++runStart;
            continue;
        }
        float rest = 0;
        float current = 0;
        float worst = -1;
        int worstSegment = runStart;
        int i = runStart;
        for (; i < segments && !_torn[i]; ++i) {
            const float len = glm::length(_position[i + 1] - _position[i]);
            rest += _rest[i];
            current += len;
            const float strain = len / _rest[i] - 1.0f;
            if (strain > worst) {
                worst = strain;
                worstSegment = i;
            }
        }
        const float strain = current / rest - 1.0f;
        if (_settings.tearingEnabled && strain > limit) {
            _torn[worstSegment] = 1;
            ++_tornCount;
        } else {
            maxStrain = std::max(maxStrain, strain);
        }
        runStart = i;
    }
    _maxStrain = maxStrain;
}

float RopeSolver::RestLength() const {
    float total = 0;
    for (float r : _rest) {
        total += r;
    }
    return total;
}

float RopeSolver::CurrentLength() const {
    float total = 0;
    const int segments = SegmentCount();
    for (int i = 0; i < segments; ++i) {
        if (!_torn[i]) {
            total += glm::length(_position[i + 1] - _position[i]);
        }
    }
    return total;
}

int RopeSolver::CursorSegment() const {
    return _settings.cursorEnd == RopeEnd::Start ? 0 : SegmentCount() - 1;
}

bool RopeSolver::SetRestLength(float length) {
    if (_position.empty() || !Finite(length) || length <= 0) {
        return false;
    }
    const int oldCount = ParticleCount();
    // The old shape is the path the rope slides along.
    _scratchPosition.assign(_position.begin(), _position.end());
    _scratchPrevious.assign(_previous.begin(), _previous.end());
    _scratchRest.assign(_rest.begin(), _rest.end());

    ResizeCursorSegment(length);

    // Material moves along the old path: each particle takes the old path's point at its
    // distance from the end that holds still, so whatever the size of the change, the
    // other end is pushed away (paying out) or drawn in (hauling in). The cursor end holds
    // still unless it hangs free from a pinned far end, as a hook rope fed from the hook.
    const bool cursorAtStart = _settings.cursorEnd == RopeEnd::Start;
    const bool cursorPinned = IsPinned(_settings.cursorEnd);
    const bool farPinned = IsPinned(cursorAtStart ? RopeEnd::End : RopeEnd::Start);
    const bool fromStart = (farPinned && !cursorPinned) ? !cursorAtStart : cursorAtStart;
    const int count = SegmentCount() + 1;
    _position.resize(count);
    _previous.resize(count);
    _inverseMass.resize(count);
    float along = 0;
    for (int k = 0; k < count; ++k) {
        const int i = fromStart ? k : count - 1 - k;
        _position[i] = SampleOldPath(_scratchPosition, oldCount, along, fromStart);
        _previous[i] = SampleOldPath(_scratchPrevious, oldCount, along, fromStart);
        _inverseMass[i] = 1.0f;
        if (k < count - 1) {
            along += _rest[fromStart ? k : count - 2 - k];
        }
    }
    for (int e = 0; e < 2; ++e) {
        if (_pinned[e]) {
            const int i = e == 0 ? 0 : count - 1;
            _inverseMass[i] = 0;
            _position[i] = _previous[i] = _pin[e];
        }
    }
    return true;
}

// Sets the rest lengths so they add up to `length`: the cursor segment takes the change,
// full segments are split off it or merged into it to keep it near the resolution.
void RopeSolver::ResizeCursorSegment(float length) {
    const bool atStart = _settings.cursorEnd == RopeEnd::Start;
    const float resolution = _settings.resolution;
    _rest[CursorSegment()] += length - RestLength();
    while (_rest[CursorSegment()] > resolution * kSplitAbove) {
        if (SegmentCount() + 1 >= _settings.maxParticles) {
            if (!_capacityWarned) {
                _capacityWarned = true;
                Debug::LogWarning(
                    Format("rope reached its capacity of {0} particles at length {1}; raise "
                           "maxParticles or the resolution for a longer rope",
                           _settings.maxParticles, length));
            }
            break;
        }
        const int c = CursorSegment();
        _rest[c] -= resolution;
        // The full segment goes on the far side of the cursor segment.
        _rest.insert(_rest.begin() + (atStart ? c + 1 : c), resolution);
        _torn.insert(_torn.begin() + (atStart ? c + 1 : c), 0);
    }
    while (_rest[CursorSegment()] < resolution * kMergeBelow && SegmentCount() > 1) {
        const int c = CursorSegment();
        const int neighbour = atStart ? c + 1 : c - 1;
        _rest[neighbour] += _rest[c];
        if (_torn[c] && _torn[neighbour]) {
            --_tornCount;  // two torn segments become one
        }
        _torn[neighbour] = _torn[neighbour] | _torn[c];
        _rest.erase(_rest.begin() + c);
        _torn.erase(_torn.begin() + c);
    }
    // A rope shorter than the cursor segment can take: spread the shortfall over the
    // other segments rather than let one fold to a point.
    const int cs = CursorSegment();
    if (_rest[cs] < kMinSegment) {
        float deficit = kMinSegment - _rest[cs];
        _rest[cs] = kMinSegment;
        for (int i = 0; i < SegmentCount() && deficit > 0; ++i) {
            if (i != cs) {
                const float take = std::min(deficit, _rest[i] - kMinSegment);
                _rest[i] -= take;
                deficit -= take;
            }
        }
    }
}

// Point at rest distance `along` from one end of the old rope held in `points`
// (with rest lengths in _scratchRest); beyond the far end the last segment is extended.
glm::vec3 RopeSolver::SampleOldPath(const std::vector<glm::vec3>& points, int count, float along,
                                    bool fromStart) const {
    const auto point = [&](int k) { return points[fromStart ? k : count - 1 - k]; };
    const auto rest = [&](int k) { return _scratchRest[fromStart ? k : count - 2 - k]; };
    float covered = 0;
    for (int k = 0; k < count - 1; ++k) {
        const float r = rest(k);
        if (along <= covered + r || k == count - 2) {
            const float f = r > 0 ? (along - covered) / r : 0.0f;
            if (f <= 1) {
                return point(k) + (point(k + 1) - point(k)) * std::max(0.0f, f);
            }
            // Past the far end: carry on in the direction of the last segment.
            const glm::vec3 d = point(k + 1) - point(k);
            const float len = glm::length(d);
            const glm::vec3 dir = len > 1e-6f ? d / len : glm::vec3(0, -1, 0);
            return point(k + 1) + dir * (along - covered - r);
        }
        covered += r;
    }
    return point(count - 1);
}

}  // namespace engine
