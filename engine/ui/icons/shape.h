// Shapes for the icon rasteriser, as signed distance functions: a shape tells, for any
// point, how far it is from its edge (negative inside). That one number gives exact
// anti-aliasing, outlines (grow the shape), soft shadows (blur the edge) and boolean
// combinations, with no polygon clipping code.
//
// Coordinates are design units with Y down, as in pictures; angles are degrees,
// clockwise on screen from the +X axis (so -90 points up).
#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <vector>

namespace engine::icons {

struct Box {
    glm::vec2 min{0};
    glm::vec2 max{0};
    Box Grown(float by) const { return {min - glm::vec2(by), max + glm::vec2(by)}; }
};

struct Shape {
    Box bounds;  // everything inside the shape lies in here
    std::function<float(glm::vec2)> distance;
};

// Primitives
Shape Circle(glm::vec2 centre, float radius);
Shape Ellipse(glm::vec2 centre, glm::vec2 radii);
Shape RoundedBox(glm::vec2 min, glm::vec2 max, float radius);
Shape Polygon(std::vector<glm::vec2> points);
// A band of WIDTH along the lines through POINTS, with round ends and joins.
Shape Stroke(std::vector<glm::vec2> points, float width, bool closed = false);
Shape Segment(glm::vec2 a, glm::vec2 b, float width);
Shape Ring(glm::vec2 centre, float radius, float width);
// Part of a ring from FROM to TO degrees (clockwise), with round ends.
Shape Arc(glm::vec2 centre, float radius, float width, float fromDegrees, float toDegrees);
Shape Star(glm::vec2 centre, float outerRadius, float innerRadius, int points,
           float rotationDegrees = -90);
// Everything behind the line through POINT that faces OUTWARD: HalfPlane({0, 40}, {0, 1})
// is all above y = 40. A tool for cutting shapes.
Shape HalfPlane(glm::vec2 point, glm::vec2 outward);

// Combinations
Shape Union(std::vector<Shape> shapes);
Shape Subtract(Shape from, Shape cut);
Shape Intersect(Shape a, Shape b);
Shape Grow(Shape shape, float by);        // negative shrinks; corners round as it grows
Shape Outline(Shape shape, float width);  // a band of WIDTH centred on the edge
Shape Move(Shape shape, glm::vec2 offset);
Shape Rotate(Shape shape, glm::vec2 pivot, float degrees);
Shape Scale(Shape shape, glm::vec2 pivot, float factor);

// Point helpers for building polygons and strokes.
glm::vec2 OnCircle(glm::vec2 centre, float radius, float degrees);
std::vector<glm::vec2> ArcPoints(glm::vec2 centre, float radius, float fromDegrees, float toDegrees,
                                 int steps);
std::vector<glm::vec2> QuadraticCurve(glm::vec2 a, glm::vec2 control, glm::vec2 b, int steps);
std::vector<glm::vec2> Mirrored(const std::vector<glm::vec2>& half, float axisX);

}  // namespace engine::icons
