// Checks shape descriptions and turns them into Bullet collision shapes. A shape that
// fails the check is never built, so no zero or NaN size reaches the solver.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/physics_types.h"

class btCollisionShape;
class btTriangleIndexVertexArray;

namespace engine {

// A built shape and whatever storage Bullet keeps pointers into.
struct BuiltShape {
    BuiltShape();
    ~BuiltShape();
    BuiltShape(BuiltShape&&) noexcept;
    BuiltShape& operator=(BuiltShape&&) noexcept;

    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    std::vector<float> meshVertices;
    std::vector<int> meshIndices;
    float volume = 0.0f;  // m^3, the weight of this shape when a body's centre of mass is found
};

// Returns false with a one-line reason (no trailing period) when DESC cannot be built.
bool ValidateShape(const ShapeDesc& desc, std::string* error);

// DESC must have passed ValidateShape.
BuiltShape BuildShape(const ShapeDesc& desc);

}  // namespace engine
