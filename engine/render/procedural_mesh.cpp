// Procedural shape builders. Round shapes are surfaces of revolution around Y built from a
// profile (a "lathe"); flat shapes are grids on their faces.
#include "engine/render/procedural_mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace engine {
namespace {

// Builds the vertices, normals, texture coordinates and triangles of each MeshShape. BuildShape is
// the way in: it clamps size and segments, then calls one builder. Cylinder, Cone and RoundEnded
// describe an outline as strips and let Lathe turn it around Y; Box and Wedge add polygons through
// AddFlatFace; RoundedBox and Plane write their own grids. The builders divide by sizes and step
// counts without checking them, so those clamps have to come first. Triangles are wound so that
// cross(b - a, c - a) points the way the surface faces.
constexpr float kMinSize = 1e-4f;

// One point of the outline. The normal belongs to the point within its strip, so a sharp rim is
// given twice: at the end of one strip and, with another normal, at the start of the next.
struct ProfilePoint {
    float radius;
    float y;
    glm::vec2 normal;  // (radial, up)
};
using Strip = std::vector<ProfilePoint>;

// Direction around Y for angle a. With this parametrisation a profile that runs from the
// bottom centre outwards, up, and in to the top centre gives outward-facing triangles.
glm::vec3 Around(float angle) {
    // Angle 0 is +Z and a quarter turn is +X; swapping sine and cosine would turn Lathe's
    // triangles inside out.
    return {std::sin(angle), 0.0f, std::cos(angle)};
}

void Lathe(MeshData& mesh, const std::vector<Strip>& strips, int segments) {
    float totalLength = 0;
    for (const Strip& strip : strips) {
        for (size_t k = 1; k < strip.size(); ++k) {
            totalLength +=
                std::hypot(strip[k].radius - strip[k - 1].radius, strip[k].y - strip[k - 1].y);
        }
    }
    float travelled = 0;
    for (const Strip& strip : strips) {
        auto base = static_cast<uint32_t>(mesh.vertices.size());
        const int rings = static_cast<int>(strip.size());
        for (int k = 0; k < rings; ++k) {
            if (k > 0) {
                travelled +=
                    std::hypot(strip[k].radius - strip[k - 1].radius, strip[k].y - strip[k - 1].y);
            }
            // v follows the distance along the outline over all strips. A cylinder of diameter 1
            // and height 1 has an outline of 0.5 + 1 + 0.5 = 2, so its side runs from v = 0.25 to
            // 0.75. Steps between strips are not counted; each strip starts where the last one
            // ended.
            float v = totalLength > 0 ? travelled / totalLength : 0;
            // One vertex more than there are segments: the last repeats the first position with u
            // = 1. Sharing them would squeeze the whole texture backwards into the final segment.
            for (int i = 0; i <= segments; ++i) {
                float angle = glm::two_pi<float>() * static_cast<float>(i) / segments;
                glm::vec3 out = Around(angle);
                MeshVertex vertex;
                vertex.position = out * strip[k].radius + glm::vec3(0, strip[k].y, 0);
                vertex.normal =
                    glm::normalize(out * strip[k].normal.x + glm::vec3(0, strip[k].normal.y, 0));
                vertex.uv = {static_cast<float>(i) / segments, v};
                mesh.vertices.push_back(vertex);
            }
        }
        const auto row = static_cast<uint32_t>(segments + 1);
        for (int k = 0; k + 1 < rings; ++k) {
            for (int i = 0; i < segments; ++i) {
                uint32_t a = base + k * row + i;
                uint32_t b = a + 1;
                uint32_t d = a + row;
                uint32_t c = d + 1;
                // All vertices of a ring with radius 0 lie on the axis, so half of each quad has
                // no area. At the bottom a and b coincide and only a, c, d is kept; at the top c
                // and d coincide and only a, b, c is kept.
                bool bottomPoint = strip[k].radius <= 0;
                bool topPoint = strip[k + 1].radius <= 0;
                if (bottomPoint && topPoint)
                    continue;
                if (bottomPoint) {
                    mesh.indices.insert(mesh.indices.end(), {a, c, d});
                } else if (topPoint) {
                    mesh.indices.insert(mesh.indices.end(), {a, b, c});
                } else {
                    mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
                }
            }
        }
    }
}

// Texture coordinates of a point on a face seen from outside: u to the right, v up.
glm::vec2 FaceUv(glm::vec3 p, glm::vec3 normal, glm::vec3 halfSize) {
    glm::vec3 up = std::abs(normal.y) > 0.5f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // On a wedge's slope this vector is shorter than 1, but halfRight below shrinks by the same
    // factor, so u still runs from 0 to 1. On the +Z face it is -X, which puts u = 1 at the -X
    // edge.
    glm::vec3 right = glm::cross(up, -normal);
    float halfRight = std::abs(glm::dot(halfSize, glm::abs(right)));
    float halfUp = std::abs(glm::dot(halfSize, glm::abs(up)));
    return {glm::dot(p, right) / (2 * halfRight) + 0.5f, glm::dot(p, up) / (2 * halfUp) + 0.5f};
}

// A flat polygon (convex, corners in order either way round) facing `normal`.
void AddFlatFace(MeshData& mesh, std::span<const glm::vec3> corners, glm::vec3 normal,
                 glm::vec3 halfSize) {
    auto base = static_cast<uint32_t>(mesh.vertices.size());
    for (const glm::vec3& p : corners) {
        mesh.vertices.push_back({p, normal, FaceUv(p, normal, halfSize)});
    }
    // The first three corners tell which way the polygon turns; when that disagrees with the
    // normal, each triangle of the fan swaps its last two indices. Callers may therefore list
    // corners either way, but the first three must not lie on one line.
    glm::vec3 turn = glm::cross(corners[1] - corners[0], corners[2] - corners[0]);
    bool reversed = glm::dot(turn, normal) < 0;
    for (uint32_t i = 1; i + 1 < corners.size(); ++i) {
        if (reversed) {
            mesh.indices.insert(mesh.indices.end(), {base, base + i + 1, base + i});
        } else {
            mesh.indices.insert(mesh.indices.end(), {base, base + i, base + i + 1});
        }
    }
}

struct Face {
    glm::vec3 normal, u, v;  // cross(u, v) == normal
};
// RoundedBox relies on cross(u, v) == normal, since it writes its indices without a turning check.
// A new or edited row must keep to it.
constexpr std::array<Face, 6> kCubeFaces = {{
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
    {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
}};

float Along(glm::vec3 halfSize, glm::vec3 axis) {
    return std::abs(glm::dot(halfSize, glm::abs(axis)));
}

MeshData Box(glm::vec3 half) {
    MeshData mesh;
    for (const Face& face : kCubeFaces) {
        glm::vec3 centre = face.normal * Along(half, face.normal);
        glm::vec3 u = face.u * Along(half, face.u);
        glm::vec3 v = face.v * Along(half, face.v);
        std::array<glm::vec3, 4> corners = {centre - u - v, centre + u - v, centre + u + v,
                                            centre - u + v};
        AddFlatFace(mesh, corners, face.normal, half);
    }
    return mesh;
}

// Grid coordinates along one face axis of a rounded box: even angular steps over each
// rounded edge (each face covers 45 degrees of it), nothing in between.
std::vector<float> RoundedAxis(float half, float radius, int steps) {
    // With half 0.5, radius 0.1 and 2 steps the result is -0.5, -0.441, -0.4, 0.4, 0.441, 0.5. The
    // tangent spaces the points so that, seen from the centre of the rounding, they lie at even
    // angles (0, 22.5 and 45 degrees).
    float inner = half - radius;
    std::vector<float> out;
    for (int k = 0; k <= steps; ++k) {
        float angle = glm::quarter_pi<float>() * static_cast<float>(steps - k) / steps;
        out.push_back(-(inner + radius * std::tan(angle)));
    }
    for (int k = 0; k <= steps; ++k) {
        if (k == 0 && inner < 1e-6f)
            continue;  // both rounded edges meet in the middle
        float angle = glm::quarter_pi<float>() * static_cast<float>(k) / steps;
        out.push_back(inner + radius * std::tan(angle));
    }
    return out;
}

MeshData RoundedBox(glm::vec3 half, float radius, int steps) {
    radius = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
    // Below this the normals would come from differences too small to trust. A box whose smallest
    // side is under 2e-4 ends here too, as its radius is clamped to half that side.
    if (radius < kMinSize)
        return Box(half);
    glm::vec3 inner = half - glm::vec3(radius);
    MeshData mesh;
    for (const Face& face : kCubeFaces) {
        std::vector<float> us = RoundedAxis(Along(half, face.u), radius, steps);
        std::vector<float> vs = RoundedAxis(Along(half, face.v), radius, steps);
        auto base = static_cast<uint32_t>(mesh.vertices.size());
        glm::vec3 centre = face.normal * Along(half, face.normal);
        for (float vc : vs) {
            for (float uc : us) {
                glm::vec3 onCube = centre + face.u * uc + face.v * vc;
                // The nearest point of the inner box, from which the surface lies `radius` away
                // along the normal. For half 0.5 and radius 0.1 the corner (0.5, 0.5, 0.5) has its
                // core at 0.4 on each axis and moves in to about 0.458. The face plane is `radius`
                // outside the inner box, so the difference is not zero and can be normalized.
                glm::vec3 core = glm::clamp(onCube, -inner, inner);
                glm::vec3 normal = glm::normalize(onCube - core);
                mesh.vertices.push_back(
                    {core + normal * radius, normal, FaceUv(onCube, face.normal, half)});
            }
        }
        const auto row = static_cast<uint32_t>(us.size());
        for (uint32_t j = 0; j + 1 < vs.size(); ++j) {
            for (uint32_t i = 0; i + 1 < row; ++i) {
                uint32_t a = base + j * row + i;
                uint32_t b = a + 1;
                uint32_t d = a + row;
                uint32_t c = d + 1;
                mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
            }
        }
    }
    return mesh;
}

MeshData Cylinder(float r, float h, int segments) {
    MeshData mesh;
    // Here h is half the height. Three strips keep the caps' normals apart from the side's, which
    // gives hard rims.
    Lathe(mesh,
          {{{0, -h, {0, -1}}, {r, -h, {0, -1}}},
           {{r, -h, {1, 0}}, {r, h, {1, 0}}},
           {{r, h, {0, 1}}, {0, h, {0, 1}}}},
          segments);
    return mesh;
}

MeshData Cone(float r, float h, int segments) {
    // The side runs inwards by r while it rises 2h, and (2h, r) is at right angles to that. For r
    // = 0.5 and h = 0.5 the normal is about (0.894, 0.447).
    glm::vec2 slope = glm::normalize(glm::vec2(2 * h, r));
    MeshData mesh;
    Lathe(mesh, {{{0, -h, {0, -1}}, {r, -h, {0, -1}}}, {{r, -h, slope}, {0, h, slope}}}, segments);
    return mesh;
}

// A sphere of radius r split at the equator and moved apart by `gap` (a capsule when the
// gap is positive).
MeshData RoundEnded(float r, float gap, int segments) {
    int rings = std::max(2, segments / 2);
    if (gap > 0 && rings % 2 != 0)
        ++rings;  // an equator ring to split at
    Strip strip;
    for (int k = 0; k <= rings; ++k) {
        float latitude = glm::pi<float>() * (static_cast<float>(k) / rings - 0.5f);
        float c = std::cos(latitude);
        float s = std::sin(latitude);
        // The lower half moves down and the upper half up by half the gap. Size (1, 2, 1) gives r
        // = 0.5 and gap = 1, so the poles land at y = -1 and 1.
        float shift = k * 2 < rings ? -gap * 0.5f : gap * 0.5f;
        // A cosine near the pole is only roughly 0 in floats, while Lathe recognises a pole by a
        // radius that is not above 0.
        if (k == 0 || k == rings)
            c = 0;  // exact poles
        if (gap > 0 && k * 2 == rings) {
            // The equator ring twice: the straight middle of a capsule.
            strip.push_back({r, -gap * 0.5f, {1, 0}});
            strip.push_back({r, gap * 0.5f, {1, 0}});
            continue;
        }
        strip.push_back({r * c, r * s + shift, {c, s}});
    }
    MeshData mesh;
    Lathe(mesh, {strip}, segments);
    return mesh;
}

MeshData Wedge(glm::vec3 half) {
    const glm::vec3 h = half;
    MeshData mesh;
    std::array<glm::vec3, 4> bottom = {glm::vec3(-h.x, -h.y, -h.z), glm::vec3(h.x, -h.y, -h.z),
                                       glm::vec3(h.x, -h.y, h.z), glm::vec3(-h.x, -h.y, h.z)};
    AddFlatFace(mesh, bottom, {0, -1, 0}, half);
    std::array<glm::vec3, 4> back = {glm::vec3(-h.x, -h.y, h.z), glm::vec3(h.x, -h.y, h.z),
                                     glm::vec3(h.x, h.y, h.z), glm::vec3(-h.x, h.y, h.z)};
    AddFlatFace(mesh, back, {0, 0, 1}, half);
    std::array<glm::vec3, 4> slope = {glm::vec3(-h.x, -h.y, -h.z), glm::vec3(h.x, -h.y, -h.z),
                                      glm::vec3(h.x, h.y, h.z), glm::vec3(-h.x, h.y, h.z)};
    // The slope climbs along (0, h.y, h.z); this vector is at right angles to it and points up and
    // towards -Z.
    AddFlatFace(mesh, slope, glm::normalize(glm::vec3(0, h.z, -h.y)), half);
    for (float side : {-1.0f, 1.0f}) {
        std::array<glm::vec3, 3> tri = {glm::vec3(side * h.x, -h.y, -h.z),
                                        glm::vec3(side * h.x, -h.y, h.z),
                                        glm::vec3(side * h.x, h.y, h.z)};
        AddFlatFace(mesh, tri, {side, 0, 0}, half);
    }
    return mesh;
}

MeshData Plane(float halfX, float halfZ, int steps) {
    MeshData mesh;
    // There are (steps + 1) squared vertices: 9 for 2 steps, but 66049 for 256, more than 16-bit
    // indices can address.
    for (int j = 0; j <= steps; ++j) {
        for (int i = 0; i <= steps; ++i) {
            float u = static_cast<float>(i) / steps;
            float v = static_cast<float>(j) / steps;
            mesh.vertices.push_back(
                {{(u * 2 - 1) * halfX, 0, (v * 2 - 1) * halfZ}, {0, 1, 0}, {u, v}});
        }
    }
    // Rows run along +X, columns along +Z: cross(+Z, +X) = +Y, so walk Z first.
    const auto row = static_cast<uint32_t>(steps + 1);
    for (uint32_t j = 0; j < static_cast<uint32_t>(steps); ++j) {
        for (uint32_t i = 0; i < static_cast<uint32_t>(steps); ++i) {
            uint32_t a = j * row + i;
            uint32_t b = a + row;  // +Z
            uint32_t c = b + 1;    // +Z +X
            uint32_t d = a + 1;    // +X
            mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
        }
    }
    return mesh;
}

}  // namespace

// A solid needs at least 3 sides around; 4 segments give a sphere its minimum of 2 rings, with one
// ring at the equator.
SegmentRange SegmentsOf(MeshShape shape) {
    switch (shape) {
        case MeshShape::Cylinder:
        case MeshShape::Cone:
            return {3, 256};
        case MeshShape::Sphere:
        case MeshShape::Capsule:
            return {4, 256};
        case MeshShape::Plane:
            return {1, 256};
        case MeshShape::Box:
        case MeshShape::RoundedBox:
        case MeshShape::Wedge:
            break;
    }
    return {};
}

MeshData BuildShape(MeshShape shape, const ShapeParams& params) {
    // Zero and negative sizes become kMinSize, which keeps FaceUv's divisors and the normalized
    // vectors away from 0.
    glm::vec3 half = glm::max(params.size, glm::vec3(kMinSize)) * 0.5f;
    const SegmentRange range = SegmentsOf(shape);
    const int segments = range.max > 0 ? std::clamp(params.segments, range.min, range.max) : 0;
    switch (shape) {
        case MeshShape::Box:
            return Box(half);
        case MeshShape::RoundedBox:
            // A step covers part of 45 degrees, an eighth of a turn, hence the division: 16
            // segments give 2 steps, which makes 16 around a full turn. Fewer than 16 segments
            // still give 1 step.
            return RoundedBox(half, params.radius, std::clamp(params.segments / 8, 1, 16));
        case MeshShape::Cylinder:
            return Cylinder(half.x, half.y, segments);
        case MeshShape::Sphere:
            return RoundEnded(half.x, 0, segments);
        case MeshShape::Capsule: {
            // A capsule no taller than its diameter has no gap and comes out as a sphere.
            float gap = std::max(0.0f, params.size.y - params.size.x);
            return RoundEnded(half.x, gap, segments);
        }
        case MeshShape::Cone:
            return Cone(half.x, half.y, segments);
        case MeshShape::Wedge:
            return Wedge(half);
        case MeshShape::Plane:
            return Plane(half.x, half.z, segments);
    }
    // Reached only by a value outside the enum, for example one cast from a number.
    return Box(half);
}

}  // namespace engine
