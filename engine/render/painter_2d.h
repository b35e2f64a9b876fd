// Screen-space drawing for the UI layer: solid and textured quads, nine-sliced images,
// arbitrary triangles (fills, fans) and text, collected into one vertex list per frame and
// drawn by the renderer over the 3D views, batched by texture and clip rectangle.
//
// How to use it (UI code, once per frame, in draw order back to front):
//
//   painter.DrawRect({x, y, w, h}, color);                  // flat colour
//   painter.DrawImage(rect, texture, color, uv);            // uv = {u0, v0, u1, v1}
//   painter.DrawSliced(rect, texture, border, color, uv);   // border = {left, bottom,
//                                                           //   right, top} in texels
//   painter.DrawTriangles(texture, vertices, indices);      // radial fills and the like
//   painter.DrawText(style, "Hello", rect);                 // wraps, aligns, <color=#..>
//   painter.MeasureText(style, text, maxWidth);             // for layout and best fit
//   painter.PushClip(rect); ... painter.PopClip();          // masks, scroll views
//   painter.SetTransform(m); ... painter.ResetTransform();  // rotated/scaled elements
//
// Conventions: positions are pixels of the screen with the origin at the bottom-left
// corner (as pointer positions are). Texture coordinates have (0, 0) at the top-left of
// the picture. Colours are 0..1 and multiply the texture. A null texture means white.
// Clip rectangles are in screen pixels and nest (each clips to the one outside it); the
// transform is an affine 2D matrix applied to every position drawn after it is set, and
// does not move clip rectangles. Pointers given (textures, fonts) must stay alive until
// the frame has been drawn. Nothing here allocates once its lists have grown to a
// frame's size.
#pragma once

#include <cstdint>
#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <span>
#include <string_view>
#include <vector>

#include "engine/render/font.h"
#include "engine/render/texture.h"

namespace engine {

struct Rect2D {
    float x = 0, y = 0, width = 0, height = 0;  // bottom-left corner and size, pixels
    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    bool Contains(glm::vec2 p) const {
        return p.x >= x && p.x <= XMax() && p.y >= y && p.y <= YMax();
    }
};

struct Vertex2D {
    glm::vec2 position{0};
    glm::vec2 uv{0};
    glm::u8vec4 color{255, 255, 255, 255};
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct TextStyle {
    Font* font = nullptr;  // null: the default UI font
    float fontSize = 36;   // pixels from line to line is about 1.17 times this
    glm::vec4 color{1, 1, 1, 1};
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;       // break lines at spaces to fit the rectangle's width
    bool richText = true;   // <color=#RRGGBB[AA]> or <color=name> ... </color>; <b>, <i> dropped
    float lineSpacing = 1;  // times the font's line height
};

struct DrawCommand2D {
    Texture* texture = nullptr;
    int clip = -1;  // index into Clips(), -1 for none
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

class Painter2D {
  public:
    // Starts a frame's drawing on a screen of this size (pixels).
    void Begin(glm::vec2 screenSize);
    glm::vec2 ScreenSize() const { return _screenSize; }

    void SetTransform(const glm::mat3& transform);
    void ResetTransform();
    const glm::mat3& Transform() const { return _transform; }

    void PushClip(Rect2D rect);
    void PopClip();

    void DrawRect(Rect2D rect, glm::vec4 color);
    void DrawImage(Rect2D rect, Texture* texture, glm::vec4 color, glm::vec4 uv = {0, 0, 1, 1});
    // Nine-slice: the corners keep their size (times borderScale), edges stretch one way,
    // the centre both ways. A rectangle smaller than its borders shrinks them evenly.
    void DrawSliced(Rect2D rect, Texture* texture, glm::vec4 border, glm::vec4 color,
                    glm::vec4 uv = {0, 0, 1, 1}, float borderScale = 1, bool fillCenter = true);
    // Triangles with their own vertices; indices count from the first of `vertices`.
    void DrawTriangles(Texture* texture, std::span<const Vertex2D> vertices,
                       std::span<const uint32_t> indices);
    // A quad given by its four corners (bottom-left, bottom-right, top-right, top-left).
    void DrawQuad(const glm::vec2 (&corners)[4], Texture* texture, glm::vec4 color,
                  glm::vec4 uv = {0, 0, 1, 1});

    // Lays the text out in `rect` and draws it. Returns the size the text took.
    glm::vec2 DrawText(const TextStyle& style, std::string_view text, Rect2D rect);
    // The size the text takes when laid out to `maxWidth` (wrapping only if style.wrap).
    glm::vec2 MeasureText(const TextStyle& style, std::string_view text, float maxWidth);

    // For the renderer.
    const std::vector<Vertex2D>& Vertices() const { return _vertices; }
    const std::vector<uint32_t>& Indices() const { return _indices; }
    const std::vector<DrawCommand2D>& Commands() const { return _commands; }
    const std::vector<Rect2D>& Clips() const { return _clips; }

  private:
    struct Line {
        size_t begin, end;  // bytes of the text
        float width;
    };
    uint32_t Reserve(Texture* texture, int vertexCount, int indexCount);
    void PushVertex(glm::vec2 position, glm::vec2 uv, glm::u8vec4 color);
    void QuadRaw(glm::vec2 p0, glm::vec2 p1, glm::vec4 uv, glm::u8vec4 color, Texture* t);
    float LayoutLines(const TextStyle& style, Font& font, int pixelSize, std::string_view text,
                      float maxWidth);

    glm::vec2 _screenSize{1};
    glm::mat3 _transform{1};
    bool _identity = true;
    std::vector<Vertex2D> _vertices;
    std::vector<uint32_t> _indices;
    std::vector<DrawCommand2D> _commands;
    std::vector<Rect2D> _clips;
    std::vector<int> _clipStack;
    std::vector<Line> _lines;
};

// Reads a rich-text colour value: "#RGB", "#RRGGBB", "#RRGGBBAA" or a plain name (white,
// black, red, green, blue, yellow, orange, grey...). Returns false when it is none of these.
bool ParseTextColor(std::string_view text, glm::vec4* out);

}  // namespace engine
