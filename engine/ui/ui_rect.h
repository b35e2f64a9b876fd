// An axis-aligned rectangle of the UI: bottom-left corner and size, in pixels of the
// screen or in a rect transform's local units (Y up, like pointer positions).
#pragma once

#include <algorithm>
#include <glm/vec2.hpp>

namespace engine {

struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;

    glm::vec2 Min() const { return {x, y}; }
    glm::vec2 Max() const { return {x + width, y + height}; }
    glm::vec2 Size() const { return {width, height}; }
    glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(glm::vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    // The overlap of both (zero-sized when they do not meet).
    UiRect Intersect(const UiRect& other) const {
        float x0 = std::max(x, other.x), y0 = std::max(y, other.y);
        float x1 = std::min(x + width, other.x + other.width);
        float y1 = std::min(y + height, other.y + other.height);
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    bool operator==(const UiRect&) const = default;
};

}  // namespace engine
