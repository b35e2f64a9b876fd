// Rope physics without any scene objects: a chain of Verlet particles held together by
// distance constraints, with pinned ends, a length cursor that pays rope out or hauls it in
// at one end, and tearing. The rope component drives one of these per rope; benchmarks and
// tests drive it directly. Capacity is reserved when the rope is built, so stepping and
// changing the length never allocate.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

class FieldProblems;

enum class RopeEnd { Start, End };

// Authoring values of one rope. Units: metres, seconds.
struct RopeSettings {
    float restLength = 5;      // total length of the rope at rest
    float resolution = 0.25f;  // nominal length of one segment
    int maxParticles = 128;    // capacity; the cursor never grows the rope past it
    int iterations = 10;       // constraint passes per step; more is stiffer
    glm::vec3 gravity{0, -9.81f, 0};
    float damping = 0.1f;                // fraction of particle velocity lost per second, 0..1
    RopeEnd cursorEnd = RopeEnd::Start;  // where the length cursor adds or removes rope
    bool tearingEnabled = false;
    // A rope tears when it is stretched by more than tearResistanceMultiplier ×
    // tearStrainPerUnit of its rest length (the default 1000 × 0.001 is double length).
    float tearResistanceMultiplier = 1000;
    float tearStrainPerUnit = 0.001f;
};

class RopeSolver {
  public:
    // Checks settings a designer can get wrong. Returns an empty text when they are usable.
    static std::string Validate(const RopeSettings& settings);
    // Every such problem, each under its setting's name (VerletRope's fields share them).
    static void Check(const RopeSettings& settings, FieldProblems& problems);

    // Lays the rope out in a straight line from `start` along `direction` (any length;
    // straight down when zero). Settings must have passed Validate.
    void Build(const RopeSettings& settings, glm::vec3 start, glm::vec3 direction);
    bool IsBuilt() const { return !_position.empty(); }

    // One simulation step of `dt` seconds. Pinned ends take their pin positions first.
    void Step(float dt);

    // Holds an end at a world position (kinematic) until Unpin; call again every step to
    // move it. A pinned particle is moved by nothing else.
    void Pin(RopeEnd end, glm::vec3 position);
    void Unpin(RopeEnd end);
    bool IsPinned(RopeEnd end) const;

    // Length cursor: sets the total rest length by adding or removing rope at the cursor
    // end; the rest of the rope keeps its particles. Returns false (and changes nothing)
    // for a length that is not positive or not finite.
    bool SetRestLength(float length);
    float RestLength() const;
    // Length measured along the intact segments as the rope is now (stretch included).
    float CurrentLength() const;

    // Tearing switches, readable and writable at run time.
    bool TearingEnabled() const { return _settings.tearingEnabled; }
    void SetTearingEnabled(bool on) { _settings.tearingEnabled = on; }
    float TearResistanceMultiplier() const { return _settings.tearResistanceMultiplier; }
    void SetTearResistanceMultiplier(float value) { _settings.tearResistanceMultiplier = value; }
    // Stretch ratio (current / rest − 1) of a piece of rope beyond which it tears.
    float TearStrain() const;
    bool IsTorn() const { return _tornCount > 0; }
    int TornSegmentCount() const { return _tornCount; }
    bool IsSegmentTorn(int segment) const { return _torn[segment] != 0; }
    // Largest stretch ratio of any intact piece after the last step.
    float MaxStrain() const { return _maxStrain; }

    void SetIterations(int iterations) { _settings.iterations = iterations; }
    void SetGravity(glm::vec3 gravity) { _settings.gravity = gravity; }
    void SetDamping(float damping) { _settings.damping = damping; }
    const RopeSettings& Settings() const { return _settings; }

    // Particle positions for drawing, start end first.
    std::span<const glm::vec3> Positions() const { return _position; }
    int ParticleCount() const { return static_cast<int>(_position.size()); }
    int SegmentCount() const { return static_cast<int>(_rest.size()); }
    glm::vec3 EndPosition(RopeEnd end) const;
    // Puts a particle at `position` with no velocity (an end let go of, a rope re-laid).
    void Teleport(int particle, glm::vec3 position);

  private:
    int EndIndex(RopeEnd end) const { return end == RopeEnd::Start ? 0 : ParticleCount() - 1; }
    int CursorSegment() const;
    void ResizeCursorSegment(float length);
    glm::vec3 SampleOldPath(const std::vector<glm::vec3>& points, int count, float along,
                            bool fromStart) const;
    void ApplyTether();
    void SolveConstraints();
    void CheckTearing();

    RopeSettings _settings;
    std::vector<glm::vec3> _position;
    std::vector<glm::vec3> _previous;
    std::vector<float> _inverseMass;
    std::vector<float> _rest;         // rest length of segment i (particles i and i + 1)
    std::vector<std::uint8_t> _torn;  // 1 when segment i has torn
    // Copies of the rope before a length change; reserved with the rest, never reallocated.
    std::vector<glm::vec3> _scratchPosition;
    std::vector<glm::vec3> _scratchPrevious;
    std::vector<float> _scratchRest;
    bool _pinned[2] = {false, false};
    glm::vec3 _pin[2]{};
    int _tornCount = 0;
    float _maxStrain = 0;
    bool _capacityWarned = false;
};

}  // namespace engine
