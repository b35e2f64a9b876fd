// The procedural shapes scenes are built from: box, rounded box, cylinder, sphere, capsule,
// cone, wedge and plane. Every shape is centred on its local origin, its round axis is Y,
// and its normals point outwards (see the winding rule in mesh_data.h).
#pragma once

#include <glm/vec3.hpp>
#include <utility>

#include "engine/render/mesh_data.h"

namespace engine {

enum class MeshShape { Box, RoundedBox, Cylinder, Sphere, Capsule, Cone, Wedge, Plane };

template <class E>
struct EnumNames;
template <>
struct EnumNames<MeshShape> {
    static constexpr std::pair<MeshShape, const char*> values[] = {
        {MeshShape::Box, "Box"},           {MeshShape::RoundedBox, "RoundedBox"},
        {MeshShape::Cylinder, "Cylinder"}, {MeshShape::Sphere, "Sphere"},
        {MeshShape::Capsule, "Capsule"},   {MeshShape::Cone, "Cone"},
        {MeshShape::Wedge, "Wedge"},       {MeshShape::Plane, "Plane"},
    };
};

// What a shape is built from. Not every shape reads every field:
//   Box, Wedge       size (x, y, z). The wedge's top slopes from the bottom at -Z up to
//                    the full height at +Z.
//   RoundedBox       size, radius (edge rounding, at most half the smallest side),
//                    segments (steps around a full turn of an edge, as for a cylinder)
//   Cylinder, Cone   size.x = diameter, size.y = height, segments around
//   Sphere           size.x = diameter, segments around (half as many rings)
//   Capsule          size.x = diameter, size.y = total height, segments around
//   Plane            size.x by size.z, facing +Y, segments per side
struct ShapeParams {
    glm::vec3 size{1};
    float radius = 0.1f;
    int segments = 16;

    bool operator==(const ShapeParams&) const = default;
};

// The segments a round shape or a plane is built with, both ends allowed; BuildShape clamps
// to it and scene data outside it is refused. {0, 0} for shapes that take none (box, wedge)
// or only a coarse hint (the rounded box's edge steps).
struct SegmentRange {
    int min = 0;
    int max = 0;
};
SegmentRange SegmentsOf(MeshShape shape);

// Builds the shape. Sizes are clamped to a small positive minimum and segments to a sane
// range, so any input gives a valid mesh.
MeshData BuildShape(MeshShape shape, const ShapeParams& params);

}  // namespace engine
