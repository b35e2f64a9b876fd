// Geometry for lines: a flat ribbon that turns to face the camera (or lies in a given
// plane), or a round tube (ropes, cables) lit like any surface. Written into a draw list's
// dynamic geometry; pure maths apart from that, so it is tested without GL.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <span>

#include "engine/render/draw_list.h"

namespace engine {

enum class LineAlignment {
    View,        // the ribbon turns to face the camera
    TransformZ,  // the ribbon lies across `planeNormal` (faces along it)
};

struct LineStyle {
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    glm::vec4 startColor{1, 1, 1, 1};
    glm::vec4 endColor{1, 1, 1, 1};
    bool loop = false;  // joins the last point back to the first
    LineAlignment alignment = LineAlignment::View;
    glm::vec3 planeNormal{0, 0, 1};
    bool tube = false;  // a round tube instead of a ribbon
    int tubeSides = 6;
};

// Appends the line through `points` (world space) to LIST. Returns false, adding nothing,
// when there are fewer than two points.
bool AppendLine(std::span<const glm::vec3> points, const LineStyle& style, glm::vec3 eye,
                Material& material, DrawList& list);

}  // namespace engine
