// Ribbon and tube building along a polyline.
#include "engine/render/line_geometry.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace engine {
namespace {

// Turns a polyline into triangles in a draw list, as a flat ribbon of two vertices per point or a
// tube with a ring of vertices per point. AppendLine measures the line first, because widths,
// colours and texture coordinates run with the distance travelled, then reserves exact vertex and
// index counts, fills one ring per point and joins neighbouring rings. The helpers here supply
// fallback directions, so repeated points or parallel vectors do not cause a division by zero.
// This one crosses with the Y axis unless the unit vector v lies close to it, and with X
// otherwise.
glm::vec3 AnyPerpendicular(glm::vec3 v) {
    glm::vec3 other = std::abs(v.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    return glm::normalize(glm::cross(v, other));
}

// Lengths up to 1e-6 count as zero and give the fallback, which is returned as it is.
glm::vec3 SafeNormalize(glm::vec3 v, glm::vec3 fallback) {
    float length = glm::length(v);
    return length > 1e-6f ? v / length : fallback;
}

// Point i of the polyline, the loop's closing point included.
glm::vec3 PointAt(std::span<const glm::vec3> points, bool loop, size_t i) {
    return loop && i == points.size() ? points[0] : points[i];
}

}  // namespace

bool AppendLine(std::span<const glm::vec3> points, const LineStyle& style, glm::vec3 eye,
                Material& material, DrawList& list) {
    if (points.size() < 2)
        return false;
    // Two points cannot form a loop: closing them would only retrace the same segment.
    const bool loop = style.loop && points.size() > 2;
    // A loop repeats its first point as an extra ring, so the seam can have t = 0 on one side and
    // t = 1 on the other.
    const size_t count = points.size() + (loop ? 1 : 0);

    float total = 0;
    for (size_t i = 1; i < count; ++i) {
        total += glm::distance(PointAt(points, loop, i), PointAt(points, loop, i - 1));
    }
    glm::vec3 center(0);
    for (const glm::vec3& p : points)
        center += p;
    center /= static_cast<float>(points.size());

    const int sides = style.tube ? std::clamp(style.tubeSides, 3, 32) : 0;
    // A tube ring repeats its first vertex at the end, so the texture can run from 0 to 1 around
    // it. An open line of 3 points with 6 sides takes 3 * 7 = 21 vertices and 2 * 6 * 6 = 72
    // indices; as a ribbon it takes 6 and 12. The loops below must write exactly these counts.
    const int ringSize = style.tube ? sides + 1 : 2;
    const int vertexCount = static_cast<int>(count) * ringSize;
    const int indexCount = static_cast<int>(count - 1) * (style.tube ? sides : 1) * 6;
    uint32_t* indices = nullptr;
    uint32_t base = 0;
    DynamicVertex* v = list.AddDynamic(material, vertexCount, indexCount, &indices, &base, center);

    glm::vec3 tangent =
        SafeNormalize(PointAt(points, loop, 1) - PointAt(points, loop, 0), glm::vec3(0, 0, 1));
    glm::vec3 frame = AnyPerpendicular(tangent);  // tube: carried along the line
    float travelled = 0;
    for (size_t i = 0; i < count; ++i) {
        glm::vec3 p = PointAt(points, loop, i);
        // In a loop, the first ring and the closing ring both see the last point before them and
        // points[1] after them, so their tangents agree at the seam. An open line's ends use the
        // point itself in place of the missing neighbour.
        glm::vec3 previous =
            i > 0 ? PointAt(points, loop, i - 1) : (loop ? points[points.size() - 1] : p);
        glm::vec3 next = i + 1 < count ? PointAt(points, loop, i + 1) : (loop ? points[1] : p);
        if (i > 0)
            travelled += glm::distance(p, previous);
        // When the neighbours on both sides coincide, the last good tangent is kept.
        tangent = SafeNormalize(next - previous, tangent);
        // Zero total length means all points coincide; t then stays 0.
        const float t = total > 0 ? travelled / total : 0;
        const float halfWidth = 0.5f * (style.startWidth + (style.endWidth - style.startWidth) * t);
        const glm::u8vec4 color =
            PackColor(style.startColor + (style.endColor - style.startColor) * t);
        DynamicVertex* ring = v + i * ringSize;
        if (!style.tube) {
            glm::vec3 facing = style.alignment == LineAlignment::View
                                   ? SafeNormalize(eye - p, glm::vec3(0, 1, 0))
                                   : SafeNormalize(style.planeNormal, glm::vec3(0, 0, 1));
            // Looking straight along the line makes the cross product vanish; any perpendicular
            // then keeps the ribbon's width.
            glm::vec3 side = SafeNormalize(glm::cross(tangent, facing), AnyPerpendicular(tangent));
            ring[0] = {p - side * halfWidth, facing, {t, 1}, color};
            ring[1] = {p + side * halfWidth, facing, {t, 0}, color};
        } else {
            // Parallel transport: keep the frame at right angles to the turning tangent.
            frame = SafeNormalize(frame - tangent * glm::dot(frame, tangent),
                                  AnyPerpendicular(tangent));
            glm::vec3 binormal = glm::cross(tangent, frame);
            for (int k = 0; k <= sides; ++k) {
                float angle = glm::two_pi<float>() * static_cast<float>(k) / sides;
                glm::vec3 out = frame * std::cos(angle) + binormal * std::sin(angle);
                ring[k] = {p + out * halfWidth, out, {t, static_cast<float>(k) / sides}, color};
            }
        }
    }
    uint32_t* out = indices;
    for (size_t i = 0; i + 1 < count; ++i) {
        const uint32_t a0 = base + static_cast<uint32_t>(i * ringSize);
        const uint32_t a1 = a0 + static_cast<uint32_t>(ringSize);
        if (!style.tube) {
            // With base 0 and i = 1, a0 is 2 and a1 is 4, giving triangles 2, 4, 3 and 3, 4, 5.
            const uint32_t quad[6] = {a0, a1, a0 + 1, a0 + 1, a1, a1 + 1};
            out = std::copy(quad, quad + 6, out);
            continue;
        }
        for (int k = 0; k < sides; ++k) {
            // a and b are neighbours on this ring, d and c the matching pair on the next. With
            // base 0, 6 sides, i = 0 and k = 0 the triangles are 0, 1, 8 and 0, 8, 7.
            const uint32_t a = a0 + k, b = a0 + k + 1, c = a1 + k + 1, d = a1 + k;
            const uint32_t quad[6] = {a, b, c, a, c, d};
            out = std::copy(quad, quad + 6, out);
        }
    }
    return true;
}

}  // namespace engine
