// Coverage from signed distance, compositing, and the final conversion to 8-bit straight
// alpha.
#include "engine/ui/icons/icon_canvas.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace engine::icons {

// Draws shapes given as signed distance functions into a float canvas. Fill and Soft both go
// through Composite, which turns distance into coverage, picks the paint's colour along its axis
// and lays the result over what is already there, so the order of calls decides what ends up on
// top. Shapes and paints are in canvas units, which _scale turns into pixels. The canvas holds
// premultiplied colour until Finish divides the alpha out again.
Paint Solid(glm::vec4 colour) {
    return Paint{colour, colour, {0, 0}, {0, 1}};
}

// The axis has no x part, so only y counts: with topY 10 and bottomY 50, a point at y 20 is a
// quarter of the way to the bottom colour.
Paint Vertical(glm::vec4 top, glm::vec4 bottom, float topY, float bottomY) {
    return Paint{top, bottom, {0, topY}, {0, bottomY}};
}

Paint Linear(glm::vec4 from, glm::vec4 to, glm::vec2 start, glm::vec2 end) {
    return Paint{from, to, start, end};
}

IconCanvas::IconCanvas(int width, int height, float scale)
    : _width(width),
      _height(height),
      _scale(scale),
      _pixels(static_cast<size_t>(width) * height, glm::vec4(0)) {}

void IconCanvas::Fill(const Shape& shape, const Paint& paint) {
    Composite(shape, paint, 0);
}

// The softness is the full width of the fade in units, half on each side of the edge: 4 at scale 2
// fades over 8 pixels.
void IconCanvas::Soft(const Shape& shape, glm::vec4 colour, float softness) {
    Composite(shape, Solid(colour), softness * _scale);
}

void IconCanvas::Composite(const Shape& shape, const Paint& paint, float softPixels) {
    // Room for the outer half of the fade plus the antialiased edge, in units. Too small a margin
    // would cut the fade off in a straight line.
    float margin = (softPixels / 2 + 1.5f) / _scale;
    Box box = shape.bounds.Grown(margin);
    // Clipped to the canvas here because blend indexes _pixels without a check; x1 and y1 are
    // exclusive.
    int x0 = std::max(0, static_cast<int>(std::floor(box.min.x * _scale)));
    int y0 = std::max(0, static_cast<int>(std::floor(box.min.y * _scale)));
    int x1 = std::min(_width, static_cast<int>(std::ceil(box.max.x * _scale)));
    int y1 = std::min(_height, static_cast<int>(std::ceil(box.max.y * _scale)));

    glm::vec2 axis = paint.end - paint.start;
    float axisLength2 = glm::dot(axis, axis);
    // Takes a distance in pixels, negative inside. A hard edge ramps over one pixel and is half
    // covered at 0; a soft one follows a smoothstep, so with 8 soft pixels a distance of 2 gives t
    // = 0.25 and a coverage of 0.156.
    auto coverageAt = [&](float d) {
        if (softPixels > 0) {
            float t = std::clamp(0.5f - d / softPixels, 0.0f, 1.0f);
            return t * t * (3 - 2 * t);
        }
        return std::clamp(0.5f - d, 0.0f, 1.0f);
    };
    auto blend = [&](int x, int y, float coverage) {
        glm::vec2 p((static_cast<float>(x) + 0.5f) / _scale,
                    (static_cast<float>(y) + 0.5f) / _scale);
        // An axis of no length takes the first colour instead of dividing by zero.
        float t = axisLength2 > 0
                      ? std::clamp(glm::dot(p - paint.start, axis) / axisLength2, 0.0f, 1.0f)
                      : 0.0f;
        glm::vec4 colour = glm::mix(paint.from, paint.to, t);
        float alpha = colour.a * coverage;
        glm::vec4 source(glm::vec3(colour) * alpha, alpha);
        glm::vec4& target = _pixels[static_cast<size_t>(y) * _width + x];
        // The "over" operation on premultiplied colour, which treats alpha like the other
        // channels.
        target = source + target * (1.0f - alpha);
    };

    // Distances change by at most one per unit moved, so one sample at a tile's centre
    // tells whether the whole tile is outside or inside; only tiles on an edge are
    // sampled per pixel. The reach has some slack for the approximate ellipse.
    constexpr int kTile = 8;
    // Half a tile's diagonal with a quarter added, plus half the fade and one pixel: about 8.07
    // for a hard edge. A smaller reach could skip or fill tiles that an edge crosses.
    const float reach = kTile * 0.7072f * 1.25f + softPixels / 2 + 1.0f;
    for (int ty = y0; ty < y1; ty += kTile) {
        for (int tx = x0; tx < x1; tx += kTile) {
            int ex = std::min(tx + kTile, x1), ey = std::min(ty + kTile, y1);
            glm::vec2 centre(static_cast<float>(tx + ex) * 0.5f / _scale,
                             static_cast<float>(ty + ey) * 0.5f / _scale);
            float d = shape.distance(centre) * _scale;
            if (d > reach)
                continue;
            bool solid = d < -reach;
            for (int y = ty; y < ey; ++y) {
                for (int x = tx; x < ex; ++x) {
                    float coverage = 1;
                    if (!solid) {
                        glm::vec2 p((static_cast<float>(x) + 0.5f) / _scale,
                                    (static_cast<float>(y) + 0.5f) / _scale);
                        coverage = coverageAt(shape.distance(p) * _scale);
                    }
                    if (coverage > 0)
                        blend(x, y, coverage);
                }
            }
        }
    }
}

SpriteImage IconCanvas::Finish(SliceBorders border) const {
    SpriteImage image;
    image.width = _width;
    image.height = _height;
    image.border = border;
    image.rgba.resize(_pixels.size() * 4);
    for (size_t i = 0; i < _pixels.size(); ++i) {
        glm::vec4 p = _pixels[i];
        float a = std::clamp(p.a, 0.0f, 1.0f);
        // Fully transparent pixels become black, which avoids dividing by zero. Premultiplied 0.25
        // at alpha 0.5 comes back as 0.5, stored as 128.
        glm::vec3 rgb = a > 0 ? glm::vec3(p) / a : glm::vec3(0);
        auto byte = [](float v) {
            return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
        };
        image.rgba[i * 4 + 0] = byte(rgb.r);
        image.rgba[i * 4 + 1] = byte(rgb.g);
        image.rgba[i * 4 + 2] = byte(rgb.b);
        image.rgba[i * 4 + 3] = byte(a);
    }
    return image;
}

}  // namespace engine::icons
