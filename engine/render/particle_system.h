// ParticleSystem: a pool of small camera-facing quads emitted from the object, for smoke,
// dust, sparks, confetti and the like. It plays when its object is switched on
// (playOnAwake), so hiding and showing an effect object restarts it. Emission is a rate
// per second and/or bursts within each cycle of `duration` seconds, repeating when
// looping. Each particle gets a random lifetime, speed, size, rotation and colour within
// the authored ranges, then moves under gravity while its size and colour run from the
// lifetime start values to the end values. The pool of maxParticles is made once when the
// system wakes; frames never allocate. Randomness is seeded from the engine's random
// source, so a run with the same seed plays the same particles.
//
// Scene data: {"type": "ParticleSystem", "looping": false, "duration": 1,
//              "bursts": [{"time": 0, "count": 30}], "startLifetime": [0.6, 1.2],
//              "startSpeed": [2, 5], "startSize": [0.1, 0.3], "startColor": "#FFD23F",
//              "gravityModifier": 1, "shape": "Sphere", "radius": 0.3,
//              "sizeOverLifetime": [1, 0], "endColor": "#FFFFFF00", "blend": "Additive"}
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/random.h"
#include "engine/core/reflection.h"
#include "engine/render/draw_list.h"
#include "engine/render/material_ref.h"
#include "engine/render/particle_settings.h"
#include "engine/render/particle_shapes.h"

namespace engine {

class RenderModule;

class ParticleSystem : public Behaviour {
  public:
    // The largest pool one system may ask for.
    static constexpr int kMaxPoolSize = 10000;

    // Main
    float duration = 2;  // seconds per cycle
    bool looping = true;
    bool playOnAwake = true;
    int maxParticles = 200;
    ParticleSpace simulationSpace = ParticleSpace::World;
    float gravityModifier = 0;  // times the world's gravity (9.81 m/s^2 down)

    // Each particle at birth
    ParticleRange startLifetime{1.5f};  // seconds
    ParticleRange startSpeed{2};        // metres per second along its direction
    ParticleRange startSize{0.4f};      // metres across
    ParticleRange startRotation{0};     // degrees about the view axis
    ParticleRange rotationSpeed{0};     // degrees per second
    glm::vec4 startColor{1, 1, 1, 1};
    std::vector<glm::vec4> colorPalette;  // when set, each particle takes one at random

    // Emission
    float rateOverTime = 10;  // particles per second while emitting
    std::vector<ParticleBurst> bursts;

    // Shape
    ParticleShape shape = ParticleShape::Cone;
    float radius = 0.1f;
    float angle = 25;
    glm::vec3 boxSize{1, 1, 1};
    bool randomDirection = false;

    // Over each particle's lifetime: size multiplier from birth to death, and the colour
    // multiplied with the start colour, from `startTint` to `endColor`.
    glm::vec2 sizeOverLifetime{1, 1};
    glm::vec4 startTint{1, 1, 1, 1};
    glm::vec4 endColor{1, 1, 1, 1};

    // Look
    MaterialRef material;  // none: an unlit see-through material with the sprite below
    // "particle_soft" (the default round puff), "particle_square" (confetti), a
    // catalogue sprite ("coin", "star_filled") or a PNG under the assets folder.
    std::string sprite;
    glm::vec4 tint{1, 1, 1, 1};
    ParticleBlend blend = ParticleBlend::Alpha;

    // Starts emitting from the beginning of a cycle (nothing when already playing).
    void Play();
    // Stops emitting; the particles in the air live out their lifetimes.
    void Stop();
    // Removes every particle at once (emission goes on if playing).
    void Clear();
    // Stop and Clear together.
    void StopAndClear();
    bool IsPlaying() const { return _playing; }
    // Emitting, or particles still in the air.
    bool IsAlive() const { return _playing || _count > 0; }
    int ParticleCount() const { return _count; }
    // Seconds into the current cycle.
    float PlaybackTime() const { return _time; }
    // Whether the authored values made sense; a system that failed its checks stays
    // silent and empty.
    bool IsValid() const { return _valid; }

    // Advances emission and every particle by DT seconds (the engine calls this each
    // frame; tools and benchmarks may call it directly).
    void Simulate(float dt);
    // Adds this frame's quads for a camera turned by CAMERAROTATION standing at EYE.
    void AppendGeometry(const glm::quat& cameraRotation, glm::vec3 eye, DrawList& list);
    // The material the quads are drawn with: `material` when set, else its own (null
    // before the system woke).
    Material* DrawMaterial() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    static void Reflect(Reflector<ParticleSystem>& r);
    // Values that cannot work: negative lifetimes, rates or sizes, a pool of none or of
    // more than kMaxPoolSize, bursts outside the cycle. The loader refuses scene data with
    // them; a system made in code with them logs the problems when it wakes and stays empty.
    static void Validate(const ParticleSystem& system, FieldProblems& problems);

  private:
    struct Particle {
        glm::vec3 position{0};  // world or object space, by simulationSpace
        glm::vec3 velocity{0};
        glm::vec4 color{1};
        float age = 0;
        float lifetime = 1;
        float size = 1;
        float rotation = 0;  // radians
        float spin = 0;      // radians per second
    };

    void Emit(int count, glm::vec3 fromPosition, float spread);
    void EmitBurstsBetween(float from, float to);
    void ResolveLook();
    void ApplySprite();

    RenderModule* _module = nullptr;
    std::vector<Particle> _pool;       // maxParticles, made once
    std::vector<uint32_t> _drawOrder;  // back-to-front indices, made once
    std::vector<float> _depths;
    int _count = 0;  // live particles are _pool[0.._count)
    bool _playing = false;
    bool _valid = true;
    float _time = 0;
    float _emitDebt = 0;  // fractional particles owed by the rate
    glm::vec3 _lastEmitterPosition{0};
    bool _hasLastPosition = false;
    Random _random;
    std::shared_ptr<Material> _ownMaterial;
    std::string _lookSprite;  // the sprite _ownMaterial shows
    glm::vec4 _spriteUv{0, 0, 1, 1};
    glm::vec3 _center{0};
};

}  // namespace engine
