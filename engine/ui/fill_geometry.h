// Geometry of filled images: the part of a rectangle (and of its texture coordinates)
// that a fill amount shows. Pure maths, no drawing.
#pragma once

#include <glm/vec4.hpp>

#include "engine/core/reflection.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_rect.h"

namespace engine {

enum class FillMethod : uint8_t { Horizontal, Vertical, Radial360 };
template <>
struct EnumNames<FillMethod> {
    static constexpr std::pair<FillMethod, const char*> values[] = {
        {FillMethod::Horizontal, "Horizontal"},
        {FillMethod::Vertical, "Vertical"},
        {FillMethod::Radial360, "Radial360"}};
};

// Fill origins. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: the
// edge the sweep starts from: 0 bottom, 1 right, 2 top, 3 left.
struct FillSettings {
    FillMethod method = FillMethod::Horizontal;
    int origin = 0;
    bool clockwise = true;
    float amount = 1;  // clamped to 0..1 here
};

// Texture coordinates of a point of RECT, for UV = {u0, v0 top, u1, v1 bottom}.
glm::vec2 UvAt(const UiRect& rect, const glm::vec4& uv, glm::vec2 point);

// Horizontal and vertical fills: the shown part of RECT and its texture coordinates.
void LinearFill(const UiRect& rect, const glm::vec4& uv, const FillSettings& fill, UiRect* shown,
                glm::vec4* shownUv);

// Radial fill as a triangle list (three vertices each, at most kMaxRadialVertices).
// Returns the number of vertices written (0 when nothing shows).
constexpr int kMaxRadialVertices = 18;
int RadialFill(const UiRect& rect, const glm::vec4& uv, const FillSettings& fill,
               UiVertex (&out)[kMaxRadialVertices]);

// Area of the triangles (for tests and bounds).
float TriangleArea(const UiVertex* vertices, int count);

}  // namespace engine
