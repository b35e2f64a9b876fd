// Procedural shapes and meshes from data: every triangle faces the way its normals point,
// closed shapes face outwards, sizes are what was asked for, and bad data is refused with
// a message that says what is wrong.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/render/mesh_data.h"
#include "engine/render/procedural_mesh.h"

namespace {

using namespace engine;

// Puts a table of procedural shapes through three shared checks on winding, normals and size, and
// then tests meshes built from plain arrays. Each ShapeCase is handed to BuildShape, and the
// resulting MeshData is judged by its geometry alone, so a new shape needs only a new row in the
// table. The array tests call MeshFromArrays, which either fills a mesh or returns false with an
// error text.
struct ShapeCase {
    MeshShape shape;
    ShapeParams params;
    glm::vec3 expectedSize;
    bool closed;  // normals point away from the centre
};

class Shapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(Shapes, TrianglesFaceAlongTheirNormals) {
    const ShapeCase& c = GetParam();
    MeshData mesh = BuildShape(c.shape, c.params);
    ASSERT_GT(mesh.TriangleCount(), 0);
    int degenerate = 0;
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
        const MeshVertex& a = mesh.vertices[mesh.indices[i]];
        const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
        const MeshVertex& d = mesh.vertices[mesh.indices[i + 2]];
        glm::vec3 face = glm::cross(b.position - a.position, d.position - a.position);
        // The cross product's length is twice the triangle's area. A triangle without area faces
        // nowhere, so it is counted and skipped here, and the count must still be zero at the end.
        if (glm::length(face) < 1e-9f) {
            ++degenerate;
            continue;
        }
        // The sum needs no normalising because only the sign of the dot product matters. Adding
        // all three corners lets smooth shapes pass, where each corner's normal leans its own way.
        glm::vec3 normals = a.normal + b.normal + d.normal;
        EXPECT_GT(glm::dot(face, normals), 0) << "triangle " << i / 3 << " is wound backwards";
    }
    EXPECT_EQ(degenerate, 0);
}

TEST_P(Shapes, NormalsAreUnitAndPointOutwards) {
    const ShapeCase& c = GetParam();
    MeshData mesh = BuildShape(c.shape, c.params);
    glm::vec3 center = mesh.ComputeBounds().Center();
    for (const MeshVertex& v : mesh.vertices) {
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        // A vertex at the centre has no outward direction, so it is left out. For the others the
        // test relies on the shape being convex: there a normal never points back towards the
        // centre.
        if (c.closed && glm::length(v.position - center) > 1e-4f) {
            EXPECT_GE(glm::dot(v.normal, v.position - center), -1e-4f);
        }
    }
}

TEST_P(Shapes, BoundsMatchTheSize) {
    const ShapeCase& c = GetParam();
    Bounds bounds = BuildShape(c.shape, c.params).ComputeBounds();
    glm::vec3 size = bounds.max - bounds.min;
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(size[axis], c.expectedSize[axis], 1e-3f) << "axis " << axis;
    }
    EXPECT_NEAR(glm::length(bounds.Center()), 0, 1e-3f) << "shapes are centred";
}

// The first braces in each row are the requested size and must match the expected size, even where
// a radius is clamped: 5 on a unit cube can be 0.5 at most, and the cube still measures 1.
INSTANTIATE_TEST_SUITE_P(
    Procedural, Shapes,
    ::testing::Values(ShapeCase{MeshShape::Box, {{2, 1, 3}, 0, 0}, {2, 1, 3}, true},
                      ShapeCase{MeshShape::RoundedBox, {{2, 1, 3}, 0.2f, 16}, {2, 1, 3}, true},
                      // A radius larger than half the smallest side is clamped: a fully round edge.
                      ShapeCase{MeshShape::RoundedBox, {{1, 1, 1}, 5, 8}, {1, 1, 1}, true},
                      ShapeCase{MeshShape::Cylinder, {{1, 2, 1}, 0, 12}, {1, 2, 1}, true},
                      ShapeCase{MeshShape::Sphere, {{2, 2, 2}, 0, 16}, {2, 2, 2}, true},
                      ShapeCase{MeshShape::Capsule, {{1, 3, 1}, 0, 16}, {1, 3, 1}, true},
                      ShapeCase{MeshShape::Cone, {{1, 2, 1}, 0, 12}, {1, 2, 1}, true},
                      ShapeCase{MeshShape::Wedge, {{2, 1, 4}, 0, 0}, {2, 1, 4}, true},
                      ShapeCase{MeshShape::Plane, {{10, 0, 6}, 0, 3}, {10, 0, 6}, false}));

// Written with TEST, so this and the wedge test run once on their own parameters and not for each
// row of the table.
TEST(Shapes, PlaneFacesUp) {
    MeshData plane = BuildShape(MeshShape::Plane, {{4, 0, 4}, 0, 2});
    for (const MeshVertex& v : plane.vertices)
        EXPECT_EQ(v.normal, glm::vec3(0, 1, 0));
}

TEST(Shapes, WedgeRisesTowardsPlusZ) {
    // The unit wedge is centred, so its low edge lies at z -0.5 and any vertex there must also
    // have y -0.5.
    Bounds bounds = BuildShape(MeshShape::Wedge, {{1, 1, 1}, 0, 0}).ComputeBounds();
    MeshData wedge = BuildShape(MeshShape::Wedge, {{1, 1, 1}, 0, 0});
    for (const MeshVertex& v : wedge.vertices) {
        // Nothing of the top stands over the low (-Z) edge.
        if (v.position.z < bounds.min.z + 1e-4f) {
            EXPECT_NEAR(v.position.y, bounds.min.y, 1e-4f);
        }
    }
}

struct BadMesh {
    const char* name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<int> triangles;
    // Only a fragment of the error text, looked up with find, so the wording around it may change.
    const char* message;
};

TEST(MeshFromArrays, RefusesBadDataWithAReason) {
    // A valid triangle that most cases reuse, spoiling one input at a time. The case without
    // vertices still passes indices, so the missing vertices must be reported before the indices
    // are checked against them.
    const std::vector<glm::vec3> tri = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    const BadMesh cases[] = {
        {"no vertices", {}, {}, {0, 1, 2}, "no vertices"},
        {"no triangles", tri, {}, {}, "no triangles"},
        {"index count not a multiple of three", tri, {}, {0, 1}, "multiple of three"},
        {"index past the vertices", tri, {}, {0, 1, 3}, "names no vertex"},
        {"negative index", tri, {}, {0, -1, 2}, "names no vertex"},
        {"normals for some vertices only", tri, {{0, 0, 1}}, {0, 1, 2}, "normals for 3"},
        {"zero normal", tri, {{0, 0, 1}, {0, 0, 0}, {0, 0, 1}}, {0, 1, 2}, "no direction"},
        {"not finite", {{0, 0, 0}, {0, NAN, 0}, {1, 0, 0}}, {}, {0, 1, 2}, "not a finite"},
    };
    for (const BadMesh& c : cases) {
        MeshData mesh;
        std::string error;
        EXPECT_FALSE(MeshFromArrays(c.positions, c.normals, {}, c.triangles, &mesh, &error))
            << c.name;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
    }
}

TEST(MeshFromArrays, ComputesNormalsFacingTheWinding) {
    // Clockwise seen from -Z (the front, looking along +Z) faces -Z.
    const std::vector<glm::vec3> positions = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    const std::vector<int> triangles = {0, 1, 2};
    MeshData mesh;
    std::string error;
    ASSERT_TRUE(MeshFromArrays(positions, {}, {}, triangles, &mesh, &error)) << error;
    // With a, b, c in index order, b - a is (0, 1, 0) and c - a is (1, 0, 0). Their cross product
    // is (0, 0, -1), already of unit length.
    for (const MeshVertex& v : mesh.vertices)
        EXPECT_EQ(v.normal, glm::vec3(0, 0, -1));
}

}  // namespace
