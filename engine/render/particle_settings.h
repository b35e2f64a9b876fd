// The value types a ParticleSystem is authored with: a random range (one number or
// [min, max] in scene data), a burst, the emitter shapes, the simulation space and the
// blending. Kept apart from the component so the shape sampling and the checks can use
// them without it.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "engine/core/reflection.h"

namespace engine {

// A value picked at random between min and max for each particle.
// Scene data: 1.5 (always 1.5) or [1, 2].
struct ParticleRange {
    float min = 0;
    float max = 0;

    ParticleRange() = default;
    ParticleRange(float value) : min(value), max(value) {}
    ParticleRange(float low, float high) : min(low), max(high) {}
};

template <>
struct FieldCodec<ParticleRange> {
    static void Load(ParticleRange& v, const Json& j, LoadContext& c, std::string_view f);
    static Json Dump(const ParticleRange& v);
    static void Copy(ParticleRange& d, const ParticleRange& s, CloneContext&) { d = s; }
};

// COUNT particles at once, TIME seconds into each cycle of the system.
// Scene data: {"time": 0, "count": 30}
struct ParticleBurst {
    float time = 0;
    int count = 10;

    static void Reflect(Reflector<ParticleBurst>& r);
};

// Where particles start and which way they fly. Cones and boxes emit along the object's
// forward axis (+Z); points and spheres in every direction.
enum class ParticleShape { Point, Sphere, Cone, Box };
// World: particles stay where they were emitted while the object moves on (smoke).
// Local: they move with the object (a glow held by a hook).
enum class ParticleSpace { World, Local };
// Alpha: soft see-through puffs. Additive: bright sparks and glows that add light.
enum class ParticleBlend { Alpha, Additive };

template <>
struct EnumNames<ParticleShape> {
    static constexpr std::pair<ParticleShape, const char*> values[] = {
        {ParticleShape::Point, "Point"},
        {ParticleShape::Sphere, "Sphere"},
        {ParticleShape::Cone, "Cone"},
        {ParticleShape::Box, "Box"}};
};
template <>
struct EnumNames<ParticleSpace> {
    static constexpr std::pair<ParticleSpace, const char*> values[] = {
        {ParticleSpace::World, "World"}, {ParticleSpace::Local, "Local"}};
};
template <>
struct EnumNames<ParticleBlend> {
    static constexpr std::pair<ParticleBlend, const char*> values[] = {
        {ParticleBlend::Alpha, "Alpha"}, {ParticleBlend::Additive, "Additive"}};
};

}  // namespace engine
