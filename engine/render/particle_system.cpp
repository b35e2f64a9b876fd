// ParticleSystem component: checks, emission, simulation and the camera-facing quads.
#include "engine/render/particle_system.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/asset_name_check.h"
#include "engine/render/particle_texture.h"
#include "engine/render/render_module.h"
#include "engine/ui/sprite.h"

namespace engine {

// Runs a particle effect on an object, from scene settings to quads in a draw list. Awake checks
// the settings, sizes a fixed pool and builds a fallback material, and has to come before
// OnEnable, which uses the module it finds. LateUpdate ages and moves the live particles, then
// emits new ones while playing; AppendGeometry reads the result for one camera. Live particles
// fill the first _count slots of the pool, in an order that changes as others die. Settings that
// fail the check leave the pool empty and the material unmade, so nothing is simulated or drawn.
CQ_REGISTER_COMPONENT(ParticleSystem)

namespace {

constexpr float kGravity = 9.81f;
// A frame hitch longer than this many cycles is not replayed cycle by cycle: the pool
// would be full long before.
constexpr int kMaxCyclesPerStep = 8;

// Writes a range as scene data does, 1.5 or [1, 2], so a message shows the value in the form it
// was authored.
std::string RangeText(const ParticleRange& r) {
    return r.min == r.max ? Format("{0}", r.min) : Format("[{0}, {1}]", r.min, r.max);
}

}  // namespace

// Goes on after a problem, so one pass can report several. Many float tests are written negated,
// as in !(x > 0), because NaN fails every such comparison and is then reported, where x <= 0 would
// let it through.
void ParticleSystem::Validate(const ParticleSystem& s, FieldProblems& problems) {
    auto add = [&](const char* field, const std::string& message) { problems.Add(field, message); };
    if (!(s.duration > 0))
        add("duration", Format("duration {0} must be above 0 seconds", s.duration));
    if (s.maxParticles < 1 || s.maxParticles > ParticleSystem::kMaxPoolSize) {
        add("maxParticles", Format("maxParticles {0} must be 1 to {1}", s.maxParticles,
                                   ParticleSystem::kMaxPoolSize));
    }
    if (!(s.rateOverTime >= 0))
        add("rateOverTime", Format("rateOverTime {0} must be 0 or more", s.rateOverTime));
    // Reports at most one problem per range, swapped ends first. With `above` set the lowest value
    // itself is refused: startLifetime [0, 2] fails, since a lifetime of 0 would be a divisor in
    // AppendGeometry, while startSize [0, 2] passes.
    auto checkRange = [&](const char* field, const ParticleRange& r, float lowest, bool above) {
        bool lowOk = above ? r.min > lowest : r.min >= lowest;
        if (!(r.max >= r.min)) {
            add(field, Format("{0} {1} has its min above its max", field, RangeText(r)));
        } else if (!lowOk) {
            add(field, Format("{0} {1} must be {2} {3}", field, RangeText(r),
                              above ? "above" : "at least", lowest));
        }
    };
    checkRange("startLifetime", s.startLifetime, 0, true);
    checkRange("startSize", s.startSize, 0, false);
    // Negative values are meaningful here: a negative speed flies against the sampled direction
    // and a negative rotation turns the other way. Hence only a far-off lower bound.
    checkRange("startSpeed", s.startSpeed, -1e6f, false);
    checkRange("startRotation", s.startRotation, -1e6f, false);
    checkRange("rotationSpeed", s.rotationSpeed, -1e6f, false);
    if (!(s.sizeOverLifetime.x >= 0 && s.sizeOverLifetime.y >= 0)) {
        add("sizeOverLifetime", Format("sizeOverLifetime [{0}, {1}] must not be negative",
                                       s.sizeOverLifetime.x, s.sizeOverLifetime.y));
    }
    for (size_t i = 0; i < s.bursts.size(); ++i) {
        const ParticleBurst& b = s.bursts[i];
        if (b.count < 0 || b.count > ParticleSystem::kMaxPoolSize) {
            add("bursts", Format("bursts[{0}].count {1} must be 0 to {2}", i, b.count,
                                 ParticleSystem::kMaxPoolSize));
        }
        if (!(b.time >= 0 && b.time <= s.duration)) {
            add("bursts", Format("bursts[{0}].time {1} must be within the duration (0 to {2})", i,
                                 b.time, s.duration));
        }
    }
    if (!(s.radius >= 0))
        add("radius", Format("radius {0} must be 0 or more", s.radius));
    if (!(s.angle >= 0 && s.angle <= 180))
        add("angle", Format("angle {0} must be 0 to 180 degrees", s.angle));
    if (!(s.boxSize.x >= 0 && s.boxSize.y >= 0 && s.boxSize.z >= 0))
        add("boxSize", "boxSize must not be negative");
}

namespace {

// A fixed range draws nothing from the random source. Turning 1.5 into [1, 2] therefore shifts the
// draws that follow, and the same seed gives different particles.
float Pick(Random& random, const ParticleRange& range) {
    return range.min == range.max ? range.min : random.Range(range.min, range.max);
}

}  // namespace

void ParticleSystem::Reflect(Reflector<ParticleSystem>& r) {
    // The quoted names are the keys in scene data and the names Validate reports under, so a
    // rename has to reach all three.
    r.Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("simulationSpace", &ParticleSystem::simulationSpace)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startRotation", &ParticleSystem::startRotation)
        .Field("rotationSpeed", &ParticleSystem::rotationSpeed)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("colorPalette", &ParticleSystem::colorPalette)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("shape", &ParticleSystem::shape)
        .Field("radius", &ParticleSystem::radius)
        .Field("angle", &ParticleSystem::angle)
        .Field("boxSize", &ParticleSystem::boxSize)
        .Field("randomDirection", &ParticleSystem::randomDirection)
        .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
        .Field("startTint", &ParticleSystem::startTint)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("material", &ParticleSystem::material)
        .Field("sprite", &ParticleSystem::sprite)
        .Field("tint", &ParticleSystem::tint)
        .Field("blend", &ParticleSystem::blend)
        .Check(&ParticleSystem::Validate)
        .CheckNames([](const ParticleSystem& s, const AssetNameCheck& names, FieldProblems& p) {
            // Built-in pictures are not looked up among the sprites, so they have to pass before
            // the name check.
            if (IsBuiltInParticleTexture(s.sprite))
                return;
            std::string problem = names.Sprite(s.sprite);
            if (problem.empty())
                return;
            std::string builtIns;
            for (const char* builtIn : kBuiltInParticleTextures)
                builtIns += (builtIns.empty() ? "" : ", ") + std::string(builtIn);
            p.Add("sprite", problem + ", or use a built-in particle picture (" + builtIns + ")");
        })
        .Method("Play", &ParticleSystem::Play)
        .Method("Stop", &ParticleSystem::Stop)
        .Method("Clear", &ParticleSystem::Clear)
        .Method("StopAndClear", &ParticleSystem::StopAndClear);
}

void ParticleSystem::Awake() {
    // Set before the check, because OnEnable and OnDisable use the module without looking at
    // _valid.
    _module = &GetEngine().GetOrAddModule<RenderModule>();
    // Scene data was checked by the loader; this catches systems set up in code.
    FieldProblems problems;
    Validate(*this, problems);
    if (!problems.Empty()) {
        Debug::LogError(Format("ParticleSystem on '{0}': {1}; it emits nothing until fixed",
                               gameObject->Path(), problems.Text()));
        _valid = false;
        return;
    }
    // One draw from the run's random source per system keeps runs with the same seed alike
    // while systems made alike still differ from one another.
    _random.Seed(static_cast<uint64_t>(GetEngine().random.Range(0, INT_MAX)));
    // _depths is indexed by pool slot and _drawOrder holds one entry per live particle, so both
    // need the pool's length.
    _pool.resize(static_cast<size_t>(maxParticles));
    _drawOrder.resize(_pool.size());
    _depths.resize(_pool.size());
    ResolveLook();
}

void ParticleSystem::ResolveLook() {
    if (!material.IsEmpty()) {
        _module->Assets().Resolve(material, GetEngine().GetResources(), nullptr,
                                  "ParticleSystem on '" + gameObject->Path() + "'");
    }
    // Made even when a material is given: AppendGeometry draws nothing while this is null, and
    // DrawMaterial falls back on it when the given reference yields no material.
    _ownMaterial = Material::Make("particles " + gameObject->Name(), {1, 1, 1, 1}, Shading::Unlit);
    _ownMaterial->texture = TextureRef(SoftParticleTexture());
    _ownMaterial->transparent = true;
    _ownMaterial->doubleSided = true;
    _ownMaterial->receiveShadows = false;
    _lookSprite.clear();
    _spriteUv = {0, 0, 1, 1};
}

// Tries a built-in picture, then a catalogue sprite, and otherwise keeps the soft puff. The name
// is recorded first, so one that finds nothing is not looked up again on every draw.
void ParticleSystem::ApplySprite() {
    // Resolved when first drawn (and again if it changes): the sprite catalogue's source
    // is in place by then.
    _lookSprite = sprite;
    _spriteUv = {0, 0, 1, 1};
    std::shared_ptr<Texture> texture = SoftParticleTexture();
    if (std::shared_ptr<Texture> builtIn = BuiltInParticleTexture(sprite)) {
        texture = std::move(builtIn);
    } else if (!sprite.empty()) {
        if (const UiSprite* s = _module->Assets().GetSprite(sprite)) {
            // The sprite's texture lives in the asset caches, which outlive every object.
            Texture* drawn = RenderAssets::TextureOf(*s);
            // A shared_ptr built on an empty one points at the texture without owning it, so
            // releasing the material does not delete what the caches hold.
            texture = drawn != nullptr ? std::shared_ptr<Texture>(std::shared_ptr<Texture>{}, drawn)
                                       : Texture::White();
            _spriteUv = s->uv;
        }
    }
    _ownMaterial->texture = TextureRef(std::move(texture));
}

Material* ParticleSystem::DrawMaterial() const {
    Material* given = material.Get();
    return given != nullptr ? given : _ownMaterial.get();
}

void ParticleSystem::OnEnable() {
    _module->Register(*this);
    // Switching the object off and on plays the effect from the start again.
    if (playOnAwake) {
        // Play returns at once if the system is already playing, so the stop has to come first for
        // the clock to restart.
        StopAndClear();
        Play();
    }
}

void ParticleSystem::OnDisable() {
    _module->Unregister(*this);
    StopAndClear();
}

// Restarts the clock but leaves live particles alone, so a replay adds to those still flying.
// Forgetting the last position keeps an emitter that moved while stopped from laying a trail from
// its old place.
void ParticleSystem::Play() {
    if (!_valid || _playing)
        return;
    _playing = true;
    _time = 0;
    _emitDebt = 0;
    _hasLastPosition = false;
}

// Ends emission only. Simulate ages and moves live particles before it looks at _playing, so they
// live out their time.
void ParticleSystem::Stop() {
    _playing = false;
}

void ParticleSystem::Clear() {
    _count = 0;
}

void ParticleSystem::StopAndClear() {
    Stop();
    Clear();
}

void ParticleSystem::LateUpdate() {
    Simulate(GetEngine().time.deltaTime);
}

// Appends to the live range until `count` or the pool runs out; particles that do not fit are
// dropped, not owed. A reused slot still holds a dead particle's values, so each field has to be
// set again here.
void ParticleSystem::Emit(int count, glm::vec3 fromPosition, float spread) {
    if (count <= 0)
        return;
    bool world = simulationSpace == ParticleSpace::World;
    const glm::mat4& toWorld = transform->LocalToWorldMatrix();
    glm::vec3 here = transform->Position();
    EmitterShape emitter{shape, radius, angle, boxSize, randomDirection};
    // The pool made at wake is the limit, whatever maxParticles says since (and a system
    // that never woke has none).
    const int capacity = static_cast<int>(_pool.size());
    for (int k = 0; k < count && _count < capacity; ++k) {
        EmissionPoint point = SampleEmission(emitter, _random);
        Particle& p = _pool[static_cast<size_t>(_count++)];
        float speed = Pick(_random, startSpeed);
        if (world) {
            // A moving emitter lays its particles along the way it came this frame, not in
            // one clump at its new position.
            float along = spread > 0 ? static_cast<float>(k + 1) / static_cast<float>(count) : 1;
            // With 4 particles `along` is 0.25, 0.5, 0.75 and 1, so the last starts at the
            // emitter's present position. Bursts pass a spread of 0 and all start there.
            glm::vec3 origin = fromPosition + (here - fromPosition) * along;
            // The matrix turns and scales the shape's offset but also adds the present position.
            // Taking `here` away and adding `origin` moves the offset to its point on the path.
            p.position = glm::vec3(toWorld * glm::vec4(point.position, 1)) - here + origin;
            // Normalizing removes the object's scale, so startSpeed is in world units. Local
            // particles skip this, and their motion scales with the object when drawn.
            p.velocity = glm::normalize(glm::mat3(toWorld) * point.direction) * speed;
        } else {
            p.position = point.position;
            p.velocity = point.direction * speed;
        }
        p.age = 0;
        p.lifetime = Pick(_random, startLifetime);
        p.size = Pick(_random, startSize);
        p.rotation = glm::radians(Pick(_random, startRotation));
        p.spin = glm::radians(Pick(_random, rotationSpeed));
        if (colorPalette.empty()) {
            p.color = startColor;
        } else {
            p.color = colorPalette[static_cast<size_t>(
                _random.Range(0, static_cast<int>(colorPalette.size())))];
        }
    }
}

void ParticleSystem::EmitBurstsBetween(float from, float to) {
    glm::vec3 here = transform->Position();
    for (const ParticleBurst& burst : bursts) {
        // Half-open [from, to): a burst on a step's boundary goes off exactly once.
        if (burst.time >= from && burst.time < to)
            Emit(burst.count, here, 0);
    }
}

// Old particles move before new ones are emitted, so a new one is first drawn at its starting
// point with age 0, and slots freed in this step can be filled at once.
void ParticleSystem::Simulate(float dt) {
    if (!_valid || !(dt > 0))
        return;
    glm::vec3 gravity(0, -kGravity * gravityModifier, 0);
    // Local velocities are in the object's frame, so gravity is turned into it; particles of a
    // tilted object then still fall towards world down.
    if (simulationSpace == ParticleSpace::Local)
        gravity = transform->InverseTransformDirection(gravity);
    for (int i = 0; i < _count;) {
        Particle& p = _pool[static_cast<size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // Keep the live ones packed at the front: the last one takes this slot.
            p = _pool[static_cast<size_t>(--_count)];
            // `i` stays put because the particle moved into this slot has not been aged yet. If
            // the dead one was itself the last, _count now equals `i` and the loop ends.
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
        ++i;
    }
    if (!_playing)
        return;

    glm::vec3 here = transform->Position();
    // The first step after Play has no earlier position and emits from the present one.
    glm::vec3 from = _hasLastPosition ? _lastEmitterPosition : here;
    _lastEmitterPosition = here;
    _hasLastPosition = true;

    float start = _time;
    float end = _time + dt;
    // A one-shot earns emission only up to its end: with duration 1, start 0.9 and dt 0.3 it
    // counts 0.1 seconds.
    float emitting = looping ? dt : std::max(0.0f, std::min(end, duration) - start);
    // Fractions carry over between steps. At 10 per second and steps of 0.0625 s, the first step
    // owes 0.625 and emits none; the second reaches 1.25, emits one and keeps 0.25.
    _emitDebt += rateOverTime * emitting;
    auto owed = static_cast<int>(std::min(_emitDebt, static_cast<float>(_pool.size())));
    _emitDebt -= static_cast<float>(owed);
    // Gives up what the pool could not take. A debt of 500 with a pool of 100 would otherwise
    // leave 400 to pour out over later steps.
    _emitDebt = std::min(_emitDebt, 1.0f);
    Emit(owed, from, 1);

    // std::nextafter yields the next float above duration, which lets the half-open test in
    // EmitBurstsBetween accept a burst timed exactly there.
    if (!looping) {
        // The last step of a one-shot cycle also takes a burst set at its very end.
        EmitBurstsBetween(start, end >= duration ? std::nextafter(duration, 1e30f) : end);
        _time = std::min(end, duration);
        if (end >= duration)
            _playing = false;
        return;
    }
    int cycles = 0;
    // Splits a step that crosses the cycle's end: with duration 1, start 0.75 and dt 0.5, the loop
    // covers [0.75, 1) and the call after it covers [0, 0.25).
    while (end >= duration && cycles < kMaxCyclesPerStep) {
        EmitBurstsBetween(start, duration);
        start = 0;
        end -= duration;
        ++cycles;
    }
    // Reached only past the cycle limit. With duration 0.5 and an end of 5.25, eight cycles leave
    // 1.25, which becomes 0.25; the bursts of the two whole cycles dropped do not go off.
    if (end >= duration)
        end = std::fmod(end, duration);
    EmitBurstsBetween(start, end);
    _time = end;
}

// Leaves the particles unchanged and rebuilds depths and order on each call, so every camera gets
// its own sorting.
void ParticleSystem::AppendGeometry(const glm::quat& cameraRotation, glm::vec3 eye,
                                    DrawList& list) {
    if (_count == 0 || _ownMaterial == nullptr)
        return;
    if (sprite != _lookSprite)
        ApplySprite();
    // `blend` reaches only the system's own material. A given one keeps its own additive flag, and
    // the flag of whichever is drawn decides the sort below.
    _ownMaterial->additive = blend == ParticleBlend::Additive;
    Material* drawWith = DrawMaterial();
    const bool local = simulationSpace == ParticleSpace::Local;
    const glm::mat4& toWorld = transform->LocalToWorldMatrix();
    glm::vec3 forward = cameraRotation * glm::vec3(0, 0, 1);
    glm::vec3 right = cameraRotation * glm::vec3(1, 0, 0);
    glm::vec3 up = cameraRotation * glm::vec3(0, 1, 0);
    glm::vec3 facing = -forward;

    // World positions and depths once; see-through puffs then draw farthest first so
    // nearer ones cover them (added light needs no order).
    glm::vec3 sum(0);
    for (int i = 0; i < _count; ++i) {
        glm::vec3 at = _pool[static_cast<size_t>(i)].position;
        if (local)
            at = glm::vec3(toWorld * glm::vec4(at, 1));
        sum += at;
        // Depth is measured along the view direction, not as straight-line distance from the eye.
        _depths[static_cast<size_t>(i)] = glm::dot(at - eye, forward);
        _drawOrder[static_cast<size_t>(i)] = static_cast<uint32_t>(i);
    }
    // The early return on an empty pool keeps this from dividing by zero.
    _center = sum / static_cast<float>(_count);
    if (!drawWith->additive) {
        const float* depth = _depths.data();
        // Entries past _count are stale, so the sort stops there. It moves indices only, and the
        // pool keeps its order.
        std::sort(_drawOrder.begin(), _drawOrder.begin() + _count,
                  [depth](uint32_t a, uint32_t b) { return depth[a] > depth[b]; });
    }

    uint32_t* indices = nullptr;
    uint32_t base = 0;
    // `base` is added to each index below, so the quads refer to their own vertices within the
    // list.
    DynamicVertex* v = list.AddDynamic(*drawWith, _count * 4, _count * 6, &indices, &base, _center);
    // For a _spriteUv of {0, 0.25, 0.5, 0.75}, u runs from 0 to 0.5, vTop is 0.75 and vBottom is
    // 0.25.
    float u0 = _spriteUv.x, u1 = _spriteUv.z;
    // Texture rows run top down; vertex coordinates have v up (as meshes do).
    float vTop = 1 - _spriteUv.y, vBottom = 1 - _spriteUv.w;
    for (int n = 0; n < _count; ++n) {
        const Particle& p = _pool[_drawOrder[static_cast<size_t>(n)]];
        // Simulate removes a particle once its age reaches its lifetime, so t stays below 1.
        float t = p.age / p.lifetime;
        // With size 0.4 and sizeOverLifetime [1, 0], halfway through life this is 0.5 * 0.4 * 0.5
        // = 0.1. The object's scale is not applied, even to local particles.
        float half =
            0.5f * p.size * (sizeOverLifetime.x + (sizeOverLifetime.y - sizeOverLifetime.x) * t);
        glm::vec4 over = startTint + (endColor - startTint) * t;
        glm::u8vec4 color = PackColor(p.color * over * tint);
        glm::vec3 at = local ? glm::vec3(toWorld * glm::vec4(p.position, 1)) : p.position;
        // Most puffs never turn: no trigonometry for them.
        float c = half, s = 0;
        if (p.rotation != 0) {
            // Both terms already include the half size. At 90 degrees `across` becomes up * half
            // and `along` becomes -right * half, a quarter turn from the camera's right towards
            // its up.
            c = std::cos(p.rotation) * half;
            s = std::sin(p.rotation) * half;
        }
        glm::vec3 across = right * c + up * s;
        glm::vec3 along = up * c - right * s;
        v[0] = {at - across - along, facing, {u0, vBottom}, color};
        v[1] = {at + across - along, facing, {u1, vBottom}, color};
        v[2] = {at + across + along, facing, {u1, vTop}, color};
        v[3] = {at - across + along, facing, {u0, vTop}, color};
        v += 4;
        uint32_t q = base + static_cast<uint32_t>(n) * 4;
        // Two triangles share the diagonal from bottom-left to top-right and wind the same way.
        const uint32_t quad[6] = {q, q + 1, q + 2, q, q + 2, q + 3};
        std::copy(quad, quad + 6, indices);
        indices += 6;
    }
}

}  // namespace engine
