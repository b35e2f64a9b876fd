// Distance functions of the primitives and their combinations. Union and intersection by
// min and max are exact outside/inside only near the edges, which is all that
// anti-aliasing and outlines of a few pixels need.
#include "engine/ui/icons/shape.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

namespace engine::icons {

namespace {

// Builds every Shape as a bounding box worked out at once and a closure that measures distance
// later, point by point. Combinations take their operands by value and move them into the closure,
// so a result owns all it needs and a nested shape is measured by calls down through its parts.
// Moving, turning and scaling leave the inner shape alone and map the queried point back into its
// space instead. The bounds may be looser than the shape but must not cut into it. The helpers at
// the end make point lists for Polygon and Stroke.
constexpr float kDegrees = 3.14159265358979f / 180.0f;

Box BoundsOf(const std::vector<glm::vec2>& points) {
    // The box starts inside out so that the first point sets both corners. An empty list leaves it
    // inside out.
    Box box{glm::vec2(std::numeric_limits<float>::max()),
            glm::vec2(std::numeric_limits<float>::lowest())};
    for (glm::vec2 p : points) {
        box.min = glm::min(box.min, p);
        box.max = glm::max(box.max, p);
    }
    return box;
}

float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    glm::vec2 pa = p - a, ba = b - a;
    float length2 = glm::dot(ba, ba);
    // h is how far along the segment the nearest point lies, clamped to its ends. From (0,0) to
    // (10,0), the point (13,4) gives 1.3, clamped to 1, and so a distance of 5. When both ends
    // coincide h is 0, which avoids dividing by zero and measures to that point.
    float h = length2 > 0 ? std::clamp(glm::dot(pa, ba) / length2, 0.0f, 1.0f) : 0.0f;
    return glm::length(pa - ba * h);
}

glm::vec2 RotatePoint(glm::vec2 p, glm::vec2 pivot, float degrees) {
    float c = std::cos(degrees * kDegrees), s = std::sin(degrees * kDegrees);
    glm::vec2 d = p - pivot;
    // With Y down a positive angle turns clockwise on screen: (1,0) turned by 90 degrees about the
    // origin becomes (0,1), which points down.
    return pivot + glm::vec2(c * d.x - s * d.y, s * d.x + c * d.y);
}

}  // namespace

Shape Circle(glm::vec2 centre, float radius) {
    return {{centre - radius, centre + radius},
            [=](glm::vec2 p) { return glm::length(p - centre) - radius; }};
}

Shape Ellipse(glm::vec2 centre, glm::vec2 radii) {
    return {{centre - radii, centre + radii}, [=](glm::vec2 p) {
                glm::vec2 q = p - centre;
                // k0 is 1 on the edge, and k0 / k1 scales the excess back to units. This is exact
                // on the axes and approximate elsewhere: for radii (12,3) the point (24,0) gives 2
                // * 1 / (1/6) = 12. Both radii must be non-zero.
                float k0 = glm::length(q / radii);
                float k1 = glm::length(q / (radii * radii));
                // At the centre the formula would divide zero by zero; the nearest edge there is
                // the smaller radius away.
                if (k1 < 1e-6f)
                    return -std::min(radii.x, radii.y);
                return k0 * (k0 - 1.0f) / k1;
            }};
}

Shape RoundedBox(glm::vec2 min, glm::vec2 max, float radius) {
    glm::vec2 centre = (min + max) * 0.5f;
    glm::vec2 half = (max - min) * 0.5f;
    // The radius cannot exceed half the shorter side: a 10 by 4 box asked for radius 5 gets 2 and
    // has fully round ends.
    float r = std::min({radius, half.x, half.y});
    return {{min, max}, [=](glm::vec2 p) {
                glm::vec2 q = glm::abs(p - centre) - half + glm::vec2(r);
                // The first term measures points beyond the inner, unrounded box and the second
                // gives a negative depth within it; at most one of them is non-zero. Subtracting r
                // rounds the corners.
                return glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) -
                       r;
            }};
}

Shape Polygon(std::vector<glm::vec2> points) {
    Box bounds = BoundsOf(points);
    return {bounds, [points = std::move(points)](glm::vec2 p) {
                size_t n = points.size();
                float best = std::numeric_limits<float>::max();
                bool inside = false;
                // j trails i and starts at the last point, so the closing edge is included without
                // repeating the first point. With no points the loop is skipped and everything
                // counts as outside.
                for (size_t i = 0, j = n - 1; i < n; j = i++) {
                    glm::vec2 a = points[i], b = points[j];
                    best = std::min(best, SegmentDistance(p, a, b));
                    // Counts edges crossed by a ray towards +X; an odd count means inside. Using
                    // the same strict comparison for both ends counts a shared corner once and
                    // skips horizontal edges, so the division is never by zero.
                    if ((a.y > p.y) != (b.y > p.y) &&
                        p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                        inside = !inside;
                }
                return inside ? -best : best;
            }};
}

Shape Stroke(std::vector<glm::vec2> points, float width, bool closed) {
    Box bounds = BoundsOf(points).Grown(width / 2);
    if (closed && !points.empty())
        points.push_back(points.front());
    float half = width / 2;
    return {bounds, [points = std::move(points), half](glm::vec2 p) {
                float best = std::numeric_limits<float>::max();
                // Written as i + 1 < size because size() - 1 would wrap round on an empty list.
                for (size_t i = 0; i + 1 < points.size(); ++i)
                    best = std::min(best, SegmentDistance(p, points[i], points[i + 1]));
                // A lone point has no segment, so it becomes a round dot of diameter WIDTH.
                if (points.size() == 1)
                    best = glm::length(p - points[0]);
                return best - half;
            }};
}

Shape Segment(glm::vec2 a, glm::vec2 b, float width) {
    return Stroke({a, b}, width);
}

Shape Ring(glm::vec2 centre, float radius, float width) {
    return Outline(Circle(centre, radius), width);
}

Shape Arc(glm::vec2 centre, float radius, float width, float fromDegrees, float toDegrees) {
    // Swapped angles describe the same arc: 330 to 200 gives 200 to 330, not the rest of the
    // circle.
    if (toDegrees < fromDegrees)
        std::swap(fromDegrees, toDegrees);
    // A full turn has no ends, and the wedge test below works only while half the sweep stays
    // under 180 degrees, where the cosine keeps falling.
    if (toDegrees - fromDegrees >= 360)
        return Ring(centre, radius, width);
    // Inside the arc's wedge the distance is to the circle; outside it, to the nearer end.
    float middle = (fromDegrees + toDegrees) * 0.5f * kDegrees;
    float halfSweep = (toDegrees - fromDegrees) * 0.5f * kDegrees;
    glm::vec2 axis(std::cos(middle), std::sin(middle));
    float cosHalf = std::cos(halfSweep);
    glm::vec2 a = OnCircle(centre, radius, fromDegrees), b = OnCircle(centre, radius, toDegrees);
    float half = width / 2;
    return {{centre - glm::vec2(radius + half), centre + glm::vec2(radius + half)},
            [=](glm::vec2 p) {
                glm::vec2 q = p - centre;
                float length = glm::length(q);
                // A point is in the wedge when its angle to the axis is at most half the sweep,
                // compared by cosine to avoid finding the angle. For sweeps over 180 degrees
                // cosHalf is negative and the test still holds. The centre itself has no direction
                // and is measured to the ends.
                bool inWedge = length > 1e-6f && glm::dot(q, axis) >= cosHalf * length;
                float d = inWedge ? std::fabs(length - radius)
                                  : std::min(glm::length(p - a), glm::length(p - b));
                return d - half;
            }};
}

Shape Star(glm::vec2 centre, float outerRadius, float innerRadius, int points,
           float rotationDegrees) {
    std::vector<glm::vec2> corners;
    // Corners alternate between outer and inner radius: five points give ten corners 36 degrees
    // apart, starting with an outer one at the given rotation.
    for (int i = 0; i < points * 2; ++i) {
        float angle = rotationDegrees + 180.0f * static_cast<float>(i) / points;
        corners.push_back(OnCircle(centre, i % 2 == 0 ? outerRadius : innerRadius, angle));
    }
    return Polygon(std::move(corners));
}

Shape HalfPlane(glm::vec2 point, glm::vec2 outward) {
    // Normalising makes the dot product a distance in design units, so OUTWARD may have any length
    // but zero.
    glm::vec2 normal = glm::normalize(outward);
    float big = 1e4f;
    return {{glm::vec2(-big), glm::vec2(big)},
            [=](glm::vec2 p) { return glm::dot(p - point, normal); }};
}

Shape Union(std::vector<Shape> shapes) {
    // Needs at least one shape; front() on an empty list is undefined.
    Box bounds = shapes.front().bounds;
    for (const Shape& s : shapes) {
        bounds.min = glm::min(bounds.min, s.bounds.min);
        bounds.max = glm::max(bounds.max, s.bounds.max);
    }
    return {bounds, [shapes = std::move(shapes)](glm::vec2 p) {
                float best = std::numeric_limits<float>::max();
                for (const Shape& s : shapes)
                    best = std::min(best, s.distance(p));
                return best;
            }};
}

Shape Subtract(Shape from, Shape cut) {
    Box bounds = from.bounds;
    return {bounds, [from = std::move(from), cut = std::move(cut)](glm::vec2 p) {
                // Negating a distance swaps inside and outside. A point 5 deep in FROM and 2 deep
                // in CUT gives max(-5, 2) = 2, so it is outside.
                return std::max(from.distance(p), -cut.distance(p));
            }};
}

Shape Intersect(Shape a, Shape b) {
    Box bounds{glm::max(a.bounds.min, b.bounds.min), glm::min(a.bounds.max, b.bounds.max)};
    // Boxes that do not meet would give a maximum below the minimum. For x ranges 0..10 and 20..30
    // that is 20 and 10; the maximum is raised to 20, an empty box.
    bounds.max = glm::max(bounds.max, bounds.min);
    return {bounds, [a = std::move(a), b = std::move(b)](glm::vec2 p) {
                return std::max(a.distance(p), b.distance(p));
            }};
}

Shape Grow(Shape shape, float by) {
    // Shrinking keeps the old bounds, which still contain the smaller shape.
    Box bounds = shape.bounds.Grown(std::max(by, 0.0f));
    return {bounds, [shape = std::move(shape), by](glm::vec2 p) { return shape.distance(p) - by; }};
}

Shape Outline(Shape shape, float width) {
    Box bounds = shape.bounds.Grown(width / 2);
    return {bounds, [shape = std::move(shape), half = width / 2](glm::vec2 p) {
                // The absolute value makes both sides of the edge positive, so the band reaches
                // half the width inwards and outwards.
                return std::fabs(shape.distance(p)) - half;
            }};
}

Shape Move(Shape shape, glm::vec2 offset) {
    Box bounds{shape.bounds.min + offset, shape.bounds.max + offset};
    return {bounds,
            [shape = std::move(shape), offset](glm::vec2 p) { return shape.distance(p - offset); }};
}

Shape Rotate(Shape shape, glm::vec2 pivot, float degrees) {
    const Box& b = shape.bounds;
    // Boxes the four turned corners of the old bounds, so the result can be loose: a circle of
    // radius 10 turned by 45 degrees gets about 14.1 each way. It must be computed before the
    // closure below moves the shape away.
    Box bounds = BoundsOf(
        {RotatePoint(b.min, pivot, degrees), RotatePoint({b.max.x, b.min.y}, pivot, degrees),
         RotatePoint(b.max, pivot, degrees), RotatePoint({b.min.x, b.max.y}, pivot, degrees)});
    return {bounds, [shape = std::move(shape), pivot, degrees](glm::vec2 p) {
                return shape.distance(RotatePoint(p, pivot, -degrees));
            }};
}

Shape Scale(Shape shape, glm::vec2 pivot, float factor) {
    Box bounds{pivot + (shape.bounds.min - pivot) * factor,
               pivot + (shape.bounds.max - pivot) * factor};
    return {bounds, [shape = std::move(shape), pivot, factor](glm::vec2 p) {
                // The distance measured in the unscaled space is multiplied back to design units.
                // For a circle of radius 5 scaled by 2 about its centre, a point 14 away is
                // measured at 7, giving 2 and then 4, which is 14 - 10. FACTOR must be positive.
                return shape.distance(pivot + (p - pivot) / factor) * factor;
            }};
}

glm::vec2 OnCircle(glm::vec2 centre, float radius, float degrees) {
    return centre + radius * glm::vec2(std::cos(degrees * kDegrees), std::sin(degrees * kDegrees));
}

std::vector<glm::vec2> ArcPoints(glm::vec2 centre, float radius, float fromDegrees, float toDegrees,
                                 int steps) {
    std::vector<glm::vec2> points;
    // Gives steps + 1 points, both ends included; STEPS must be at least 1, or t becomes 0 / 0.
    for (int i = 0; i <= steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        points.push_back(OnCircle(centre, radius, fromDegrees + (toDegrees - fromDegrees) * t));
    }
    return points;
}

std::vector<glm::vec2> QuadraticCurve(glm::vec2 a, glm::vec2 control, glm::vec2 b, int steps) {
    std::vector<glm::vec2> points;
    for (int i = 0; i <= steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        float u = 1 - t;
        // The weights add up to 1, so the curve starts at A and ends at B but is only pulled
        // towards CONTROL: halfway it is a quarter of each end plus half of CONTROL.
        points.push_back(u * u * a + 2 * u * t * control + t * t * b);
    }
    return points;
}

std::vector<glm::vec2> Mirrored(const std::vector<glm::vec2>& half, float axisX) {
    std::vector<glm::vec2> full = half;
    // Walks backwards so that the outline continues from the last point and returns beside the
    // first. With the axis at 50, x = 30 becomes 70. A point on the axis appears twice, which
    // SegmentDistance tolerates.
    for (auto it = half.rbegin(); it != half.rend(); ++it)
        full.emplace_back(2 * axisX - it->x, it->y);
    return full;
}

}  // namespace engine::icons
