// IconCanvas: the rasteriser. Shapes are painted one over another ("over" compositing on
// premultiplied colour), each pixel covered in proportion to its distance from the
// shape's edge, which anti-aliases every edge by one pixel. A soft fill widens that ramp
// for shadows and glows.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/ui/icons/shape.h"
#include "engine/ui/icons/sprite_image.h"

namespace engine::icons {

// Colour along a line from START (colour FROM) to END (colour TO), clamped beyond.
// Straight (not premultiplied) alpha.
struct Paint {
    glm::vec4 from{1};
    glm::vec4 to{1};
    glm::vec2 start{0};
    glm::vec2 end{0, 1};
};

Paint Solid(glm::vec4 colour);
Paint Vertical(glm::vec4 top, glm::vec4 bottom, float topY, float bottomY);
Paint Linear(glm::vec4 from, glm::vec4 to, glm::vec2 start, glm::vec2 end);

class IconCanvas {
  public:
    // WIDTH x HEIGHT pixels; SCALE pixels per design unit.
    IconCanvas(int width, int height, float scale);

    // Design units.
    float Width() const { return static_cast<float>(_width) / _scale; }
    float Height() const { return static_cast<float>(_height) / _scale; }
    float Scale() const { return _scale; }

    void Fill(const Shape& shape, const Paint& paint);
    void Fill(const Shape& shape, glm::vec4 colour) { Fill(shape, Solid(colour)); }
    // Like Fill, with the edge blurred over SOFTNESS design units.
    void Soft(const Shape& shape, glm::vec4 colour, float softness);

    SpriteImage Finish(SliceBorders border = {}) const;

  private:
    void Composite(const Shape& shape, const Paint& paint, float softPixels);

    int _width, _height;
    float _scale;
    std::vector<glm::vec4> _pixels;  // premultiplied
};

}  // namespace engine::icons
