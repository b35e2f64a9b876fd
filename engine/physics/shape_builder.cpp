// Shape checks and construction. Margins are kept small next to the shape's own size,
// because Bullet's default 4 cm margin would swallow small boxes.
#include "engine/physics/shape_builder.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/format.h"
#include "engine/physics/bullet_math.h"

namespace engine {
namespace {

// Checks a ShapeDesc and turns it into a Bullet shape, in two steps that share no state.
// ValidateShape stops at the first bad value and gives a reason; BuildShape then reads the same
// fields without testing them again, so it must come second: for a hull it takes points[0] at
// once, which an empty list does not have. The BuiltShape that comes out owns the shape, a volume
// used as its weight and, for a triangle mesh, the arrays Bullet goes on reading. Boxes and hulls
// get their collision margin through MarginFor.
constexpr float kDefaultMargin = 0.04f;

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

std::string Vec(const glm::vec3& v) {
    return Format("({0}, {1}, {2})", v.x, v.y, v.z);
}

// A fifth of the half extent, capped at the default: 0.05 gives 0.01, and from 0.2 upward the cap
// of 0.04 holds.
float MarginFor(float smallestHalfExtent) {
    return std::min(kDefaultMargin, 0.2f * smallestHalfExtent);
}

// The result is false in every case, so a check can store its reason and leave in one return
// statement. A null ERROR drops the text.
bool Fail(std::string* error, std::string text) {
    if (error != nullptr)
        *error = std::move(text);
    return false;
}

}  // namespace

// These four are defaulted here because the header only forward-declares the Bullet classes, and a
// unique_ptr needs the complete type to delete what it holds.
BuiltShape::BuiltShape() = default;
BuiltShape::~BuiltShape() = default;
// Moving a vector hands over its buffer, so the raw pointers that meshInterface holds into
// meshVertices and meshIndices stay valid in the new object.
BuiltShape::BuiltShape(BuiltShape&&) noexcept = default;
BuiltShape& BuiltShape::operator=(BuiltShape&&) noexcept = default;

// Tests the pose and layer common to all kinds first, then the fields of the one kind. ERROR is
// written only on failure, and fields that belong to another kind are not looked at.
bool ValidateShape(const ShapeDesc& desc, std::string* error) {
    if (!Finite(desc.localPosition) || !std::isfinite(desc.localRotation.w) ||
        !std::isfinite(desc.localRotation.x) || !std::isfinite(desc.localRotation.y) ||
        !std::isfinite(desc.localRotation.z)) {
        return Fail(error, "its position or rotation is not a number");
    }
    if (desc.layer < 0 || desc.layer > 31) {
        return Fail(error, Format("layer {0} is outside 0 to 31", desc.layer));
    }
    switch (desc.kind) {
        case ShapeKind::Box:
            if (!Finite(desc.size) || !(desc.size.x > 0 && desc.size.y > 0 && desc.size.z > 0)) {
                return Fail(
                    error, Format("box size {0} must be above zero on every axis", Vec(desc.size)));
            }
            return true;
        case ShapeKind::Sphere:
            // Written as !(radius > 0) so that NaN fails too: a comparison with NaN is false. The
            // isfinite test then stops infinity.
            if (!(desc.radius > 0) || !std::isfinite(desc.radius)) {
                return Fail(error, Format("sphere radius {0} must be above zero", desc.radius));
            }
            return true;
        case ShapeKind::Capsule:
            // The height counts both caps. One below twice the radius passes here, and BuildShape
            // clamps the cylinder part to zero.
            if (!(desc.radius > 0) || !(desc.height > 0) || !std::isfinite(desc.radius) ||
                !std::isfinite(desc.height)) {
                return Fail(error, Format("capsule radius {0} and height {1} must be above zero",
                                          desc.radius, desc.height));
            }
            if (desc.direction < 0 || desc.direction > 2) {
                return Fail(error, Format("capsule direction {0} must be 0 (X), 1 (Y) or 2 (Z)",
                                          desc.direction));
            }
            return true;
        case ShapeKind::ConvexHull: {
            // Must come before points[0] is read below.
            if (desc.points.size() < 3) {
                return Fail(error, Format("a convex mesh needs at least 3 points, it has {0}",
                                          desc.points.size()));
            }
            glm::vec3 lo = desc.points[0], hi = desc.points[0];
            for (const glm::vec3& p : desc.points) {
                if (!Finite(p))
                    return Fail(error, "a convex mesh point is not a number");
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            const glm::vec3 extent = hi - lo;
            // Only the largest extent has to be above zero, so a flat or straight set of points
            // passes: extents of (2, 0, 0) are accepted.
            if (std::max({extent.x, extent.y, extent.z}) <= 0) {
                return Fail(error, "the convex mesh has no size (all points coincide)");
            }
            return true;
        }
        case ShapeKind::TriangleMesh: {
            // The empty list needs its own test, because 0 % 3 is 0 and would pass as whole
            // triangles.
            if (desc.indices.empty() || desc.indices.size() % 3 != 0) {
                return Fail(error,
                            Format("a triangle mesh needs whole triangles (indices in threes), "
                                   "it has {0} indices",
                                   desc.indices.size()));
            }
            for (const glm::vec3& p : desc.points) {
                if (!Finite(p))
                    return Fail(error, "a triangle mesh vertex is not a number");
            }
            for (uint32_t index : desc.indices) {
                // An index equal to the count is already past the end: 4 vertices allow 0 to 3. As
                // there is at least one index by now, a mesh without vertices fails here too.
                if (index >= desc.points.size()) {
                    return Fail(error, Format("triangle index {0} is past the mesh's {1} vertices",
                                              index, desc.points.size()));
                }
            }
            return true;
        }
    }
    // Each case above returns, so only a kind value without a case gets here.
    return Fail(error, "unknown shape kind");
}

// Each case fills in the shape and its volume; a kind without a case would return a null shape.
// The local pose and the layer are not applied here, so the shape stays in its own frame.
BuiltShape BuildShape(const ShapeDesc& desc) {
    BuiltShape built;
    switch (desc.kind) {
        case ShapeKind::Box: {
            const glm::vec3 half = desc.size * 0.5f;
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // The thinnest axis decides: half extents of (0.5, 0.1, 0.5) give 0.2 * 0.1 = 0.02.
            // Bullet keeps a box's margin inside its half extents, so the outer size does not
            // change.
            box->setMargin(MarginFor(std::min({half.x, half.y, half.z})));
            built.volume = desc.size.x * desc.size.y * desc.size.z;
            built.shape = std::move(box);
            break;
        }
        case ShapeKind::Sphere:
            built.shape = std::make_unique<btSphereShape>(desc.radius);
            built.volume = 4.0f / 3.0f * glm::pi<float>() * desc.radius * desc.radius * desc.radius;
            break;
        case ShapeKind::Capsule: {
            // A capsule shorter than its two caps is a sphere.
            const float cylinder = std::max(0.0f, desc.height - 2.0f * desc.radius);
            // Bullet has one capsule class per axis, with plain btCapsuleShape along Y. Its height
            // argument leaves out the caps: radius 0.5 and height 2 pass a cylinder of 1.
            if (desc.direction == 0) {
                built.shape = std::make_unique<btCapsuleShapeX>(desc.radius, cylinder);
            } else if (desc.direction == 2) {
                built.shape = std::make_unique<btCapsuleShapeZ>(desc.radius, cylinder);
            } else {
                built.shape = std::make_unique<btCapsuleShape>(desc.radius, cylinder);
            }
            const float r2 = desc.radius * desc.radius;
            // The two caps together make one sphere. Radius 0.5 and height 2 give about 0.785 +
            // 0.524 = 1.309, and a cylinder of zero leaves just the sphere's volume.
            built.volume = glm::pi<float>() * r2 * cylinder +
                           4.0f / 3.0f * glm::pi<float>() * r2 * desc.radius;
            break;
        }
        case ShapeKind::ConvexHull: {
            auto hull = std::make_unique<btConvexHullShape>();
            glm::vec3 lo = desc.points[0], hi = desc.points[0];
            for (const glm::vec3& p : desc.points) {
                // Passing false puts off the bounds update for each point; recalcLocalAabb after
                // the loop does it once, and without that call the hull's bounds would be stale.
                hull->addPoint(ToBt(p), false);
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            hull->recalcLocalAabb();
            // The margin uses the largest extent because the smallest may be zero for a flat hull.
            // The volume raises each axis to at least 0.001 for the same reason: 2 by 1 by 0
            // weighs 0.002 instead of nothing.
            const glm::vec3 extent = hi - lo;
            // Bullet grows a hull by its margin: keep that to a centimetre.
            hull->setMargin(
                std::min(0.01f, MarginFor(0.5f * std::max({extent.x, extent.y, extent.z}))));
            // The bounding box stands in for the hull's volume: only ratios between shapes matter.
            built.volume =
                std::max(extent.x, 1e-3f) * std::max(extent.y, 1e-3f) * std::max(extent.z, 1e-3f);
            built.shape = std::move(hull);
            break;
        }
        case ShapeKind::TriangleMesh: {
            built.meshVertices.reserve(desc.points.size() * 3);
            for (const glm::vec3& p : desc.points) {
                built.meshVertices.push_back(p.x);
                built.meshVertices.push_back(p.y);
                built.meshVertices.push_back(p.z);
            }
            built.meshIndices.assign(desc.indices.begin(), desc.indices.end());
            // Bullet keeps these pointers and does not copy the data, so both vectors must be full
            // before this line and must not be resized afterwards. The strides are in bytes, three
            // packed values per triangle and per vertex.
            built.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(built.meshIndices.size() / 3), built.meshIndices.data(),
                static_cast<int>(3 * sizeof(int)), static_cast<int>(desc.points.size()),
                built.meshVertices.data(), static_cast<int>(3 * sizeof(float)));
            // The constructor builds its bounding tree from the arrays straight away; true asks
            // for the compressed, quantized form of that tree.
            built.shape = std::make_unique<btBvhTriangleMeshShape>(built.meshInterface.get(), true);
            // Zero gives a triangle mesh no weight in a body's centre of mass.
            built.volume = 0.0f;
            break;
        }
    }
    return built;
}

}  // namespace engine
