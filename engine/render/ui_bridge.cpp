// Painting the UI's draw list, measuring its text, projecting for it.
#include "engine/render/ui_bridge.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

Rect2D ToRect(const UiRect& r) {
    return {r.x, r.y, r.width, r.height};
}

Texture* TextureOf(const UiSprite* sprite) {
    return sprite != nullptr ? RenderAssets::TextureOf(*sprite) : nullptr;
}

// A transform that only scales (the same on both axes) and moves.
bool IsScaleAndMove(const glm::mat3& m, float* scale) {
    const float eps = 1e-5f;
    // Any rotation, shear or mirroring across the diagonal shows in these two terms, so such a
    // transform is turned away here.
    if (std::abs(m[0][1]) > eps || std::abs(m[1][0]) > eps)
        return false;
    // The tolerance is relative above scale 1 and absolute below it: at scale 20 the axes may
    // differ by 0.0002, at scale 0.5 by 0.00001.
    if (std::abs(m[0][0] - m[1][1]) > eps * std::max(1.0f, std::abs(m[0][0])))
        return false;
    // Turns away zero and mirrored scales, and also a NaN, which passes the comparisons above
    // because they are false for it.
    if (!(m[0][0] > 0))
        return false;
    *scale = m[0][0];
    return true;
}

// SCALE changes the font size alone, so a caller that passes anything but 1 must scale the text's
// rectangle itself.
TextStyle StyleOf(const Text& text, float scale, glm::vec4 color) {
    TextStyle style;
    style.font = &UiFont(text.font);
    style.fontSize = text.AppliedFontSize() * scale;
    style.color = color;
    // The two enums are matched by number, so their values must stay in step; reordering one would
    // silently change the alignment of text.
    style.alignment = static_cast<TextAnchor>(static_cast<int>(text.alignment));
    style.wrap = text.wrap;
    style.richText = text.richText;
    style.lineSpacing = text.lineSpacing;
    return style;
}

}  // namespace

Font& UiFont(std::string_view name) {
    // Looked up once, on the first call whatever its name, and held by reference from then on, so
    // that font has to live as long as text is drawn or measured.
    static Font& fallback = *Font::Default();
    return name.empty() ? fallback : *Font::Shared(name);
}

void UiOverlay::DrawOverlay(Painter2D& painter) {
    const UiDrawList& list = _ui.DrawList();
    _commands.Paint(painter, list, 0, list.Commands().size());
}

// Clips are commands in the list themselves, so a range should hold both the push and its pop; one
// without the other leaves the painter's clips unbalanced for what is drawn next.
void UiCommandPainter::Paint(Painter2D& painter, const UiDrawList& list, size_t first, size_t end) {
    const std::vector<UiVertex>& vertices = list.Vertices();
    // An END past the list is cut back to its size, and a FIRST at or beyond END paints nothing.
    end = std::min(end, list.Commands().size());
    for (size_t index = first; index < end; ++index) {
        const UiDrawCommand& c = list.Commands()[index];
        switch (c.kind) {
            case UiDrawKind::Quad: {
                // Corners run around the rectangle: x 10, y 20, width 100, height 50 gives (10,
                // 20), (110, 20), (110, 70), (10, 70). They are transformed here, so the painter's
                // own transform is not needed.
                const glm::vec2 local[4] = {{c.rect.x, c.rect.y},
                                            {c.rect.x + c.rect.width, c.rect.y},
                                            {c.rect.x + c.rect.width, c.rect.y + c.rect.height},
                                            {c.rect.x, c.rect.y + c.rect.height}};
                glm::vec2 corners[4];
                for (int i = 0; i < 4; ++i)
                    corners[i] = glm::vec2(c.transform * glm::vec3(local[i], 1));
                painter.DrawQuad(corners, TextureOf(c.sprite), c.color, c.uv);
                break;
            }
            case UiDrawKind::Sliced:
                // The slices are worked out in the rectangle's own units and the painter
                // transforms the result. The reset afterwards matters because quads and triangles
                // arrive already transformed and would otherwise be moved twice.
                painter.SetTransform(c.transform);
                painter.DrawSliced(ToRect(c.rect), TextureOf(c.sprite), c.border, c.color, c.uv, 1,
                                   c.fillCenter);
                painter.ResetTransform();
                break;
            case UiDrawKind::Triangles: {
                // Both lists are scratch space kept between commands, so their memory is reused.
                _vertices.clear();
                _indices.clear();
                glm::u8vec4 color = PackColor(c.color);
                // Stops at the end of the vertex list as well as at the command's count: first 10,
                // count 6 in a list of 13 copies three vertices.
                for (uint32_t i = 0; i < c.vertexCount && c.firstVertex + i < vertices.size();
                     ++i) {
                    const UiVertex& v = vertices[c.firstVertex + i];
                    _vertices.push_back(
                        {glm::vec2(c.transform * glm::vec3(v.position, 1)), v.uv, color});
                    // Vertices are not shared, so the indices just count up from 0 and each three
                    // in a row form a triangle.
                    _indices.push_back(i);
                }
                if (!_vertices.empty())
                    painter.DrawTriangles(TextureOf(c.sprite), _vertices, _indices);
                break;
            }
            case UiDrawKind::Text: {
                if (c.text == nullptr)
                    break;
                float scale = 1;
                if (IsScaleAndMove(c.transform, &scale)) {
                    // Rasterise at the size on screen for crisp glyphs.
                    glm::vec2 origin = glm::vec2(c.transform * glm::vec3(c.rect.x, c.rect.y, 1));
                    Rect2D onScreen{origin.x, origin.y, c.rect.width * scale,
                                    c.rect.height * scale};
                    // Font size and rectangle grow by the same factor, which keeps the layout's
                    // proportions: at scale 2, size 16 in a 100 by 20 box becomes size 32 in 200
                    // by 40.
                    painter.DrawText(StyleOf(*c.text, scale, c.color), c.text->text, onScreen);
                } else {
                    // Turned, sheared or unevenly stretched text is laid out at its own size, and
                    // the painter's transform then places it.
                    painter.SetTransform(c.transform);
                    painter.DrawText(StyleOf(*c.text, 1, c.color), c.text->text, ToRect(c.rect));
                    painter.ResetTransform();
                }
                break;
            }
            case UiDrawKind::PushClip:
                // The rectangle is passed on without c.transform, so the list must already hold it
                // in the painter's units.
                painter.PushClip(ToRect(c.rect));
                break;
            case UiDrawKind::PopClip:
                painter.PopClip();
                break;
        }
    }
}

glm::vec2 FontTextMeasurer::Measure(const TextLayoutRequest& request, std::string_view text,
                                    float maxWidth) {
    TextStyle style;
    // The same font lookup as the painting code uses, so that measured and painted text agree.
    style.font = &UiFont(request.font);
    style.fontSize = request.fontSize;
    style.wrap = request.wrap;
    style.richText = request.richText;
    style.lineSpacing = request.lineSpacing;
    return _layout.MeasureText(style, text, maxWidth);
}

glm::vec3 MainCameraProjection::WorldToScreenPoint(glm::vec3 world) const {
    // Looked up on each call, so a change of main camera takes effect at once.
    const Camera* camera = _module.MainCamera();
    return camera != nullptr ? camera->WorldToScreenPoint(world) : glm::vec3(0, 0, -1);
}

ScreenRay MainCameraProjection::ScreenPointToRay(glm::vec2 screen) const {
    const Camera* camera = _module.MainCamera();
    if (camera == nullptr)
        return {};
    Ray ray = camera->ScreenPointToRay(screen);
    return {ray.origin, ray.direction};
}

glm::vec3 MainCameraProjection::ViewForward() const {
    const Camera* camera = _module.MainCamera();
    return camera != nullptr ? camera->transform->Forward() : glm::vec3(0, 0, 1);
}

}  // namespace engine
