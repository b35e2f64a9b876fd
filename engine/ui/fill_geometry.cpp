// Filled-image geometry: linear crops and the radial sweep as a fan from the centre.
#include "engine/ui/fill_geometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

glm::vec2 UvAt(const UiRect& rect, const glm::vec4& uv, glm::vec2 point) {
    float tx = rect.width != 0 ? (point.x - rect.x) / rect.width : 0;
    float ty = rect.height != 0 ? (point.y - rect.y) / rect.height : 0;
    // v runs down the picture while y runs up the screen.
    return {uv.x + (uv.z - uv.x) * tx, uv.w + (uv.y - uv.w) * ty};
}

void LinearFill(const UiRect& rect, const glm::vec4& uv, const FillSettings& fill, UiRect* shown,
                glm::vec4* shownUv) {
    float amount = std::clamp(fill.amount, 0.0f, 1.0f);
    UiRect r = rect;
    if (fill.method == FillMethod::Vertical) {
        r.height = rect.height * amount;
        if (fill.origin == 1)
            r.y = rect.y + rect.height - r.height;
    } else {
        r.width = rect.width * amount;
        if (fill.origin == 1)
            r.x = rect.x + rect.width - r.width;
    }
    glm::vec2 uvMin = UvAt(rect, uv, r.Min());
    glm::vec2 uvMax = UvAt(rect, uv, r.Max());
    *shown = r;
    // Back to {u0, v0 top, u1, v1 bottom}.
    *shownUv = glm::vec4(uvMin.x, uvMax.y, uvMax.x, uvMin.y);
}

namespace {

// Where the ray from the centre at ANGLE (degrees, 0 = right, counter-clockwise) leaves
// the rectangle.
glm::vec2 EdgePoint(const UiRect& rect, float angle) {
    glm::vec2 c = rect.Center();
    float radians = angle * 3.14159265358979f / 180.0f;
    glm::vec2 d(std::cos(radians), std::sin(radians));
    float hx = rect.width * 0.5f, hy = rect.height * 0.5f;
    float tx = std::abs(d.x) > 1e-6f ? hx / std::abs(d.x) : 1e30f;
    float ty = std::abs(d.y) > 1e-6f ? hy / std::abs(d.y) : 1e30f;
    float t = std::min(tx, ty);
    return c + d * t;
}

// Angle (degrees, counter-clockwise from the right) of each corner's direction.
float CornerAngle(const UiRect& rect, int corner) {
    glm::vec2 c = rect.Center();
    glm::vec2 p = corner == 0   ? glm::vec2(rect.x + rect.width, rect.y + rect.height)
                  : corner == 1 ? glm::vec2(rect.x, rect.y + rect.height)
                  : corner == 2 ? glm::vec2(rect.x, rect.y)
                                : glm::vec2(rect.x + rect.width, rect.y);
    float a = std::atan2(p.y - c.y, p.x - c.x) * 180.0f / 3.14159265358979f;
    return a < 0 ? a + 360 : a;
}

}  // namespace

int RadialFill(const UiRect& rect, const glm::vec4& uv, const FillSettings& fill,
               UiVertex (&out)[kMaxRadialVertices]) {
    float amount = std::clamp(fill.amount, 0.0f, 1.0f);
    if (amount <= 0 || rect.width <= 0 || rect.height <= 0)
        return 0;
    static constexpr float kOriginAngle[4] = {270, 0, 90, 180};  // bottom, right, top, left
    float start = kOriginAngle[std::clamp(fill.origin, 0, 3)];
    float sweep = amount * 360.0f;
    float direction = fill.clockwise ? -1.0f : 1.0f;

    // The outline: the start point, each corner passed, the end point.
    glm::vec2 outline[7];
    int points = 0;
    outline[points++] = EdgePoint(rect, start);
    float corners[4];
    int cornerCount = 0;
    for (int i = 0; i < 4; ++i) {
        float a = CornerAngle(rect, i);
        // Distance from the start along the sweep direction, in (0, 360].
        float along = direction > 0 ? a - start : start - a;
        along = std::fmod(along + 720.0f, 360.0f);
        if (along > 1e-4f && along < sweep)
            corners[cornerCount++] = along;
    }
    // At most four: an insertion sort (std::sort's unrolled small-array path draws a
    // false out-of-bounds warning from the optimiser on a four-element array).
    for (int i = 1; i < cornerCount; ++i) {
        for (int j = i; j > 0 && corners[j] < corners[j - 1]; --j)
            std::swap(corners[j], corners[j - 1]);
    }
    for (int i = 0; i < cornerCount; ++i)
        outline[points++] = EdgePoint(rect, start + direction * corners[i]);
    outline[points++] = EdgePoint(rect, start + direction * sweep);

    glm::vec2 c = rect.Center();
    int written = 0;
    for (int i = 0; i + 1 < points; ++i) {
        const glm::vec2 tri[3] = {c, outline[i], outline[i + 1]};
        for (const glm::vec2& p : tri)
            out[written++] = UiVertex{p, UvAt(rect, uv, p)};
    }
    return written;
}

float TriangleArea(const UiVertex* vertices, int count) {
    float area = 0;
    for (int i = 0; i + 2 < count; i += 3) {
        glm::vec2 a = vertices[i].position, b = vertices[i + 1].position,
                  c = vertices[i + 2].position;
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

}  // namespace engine
