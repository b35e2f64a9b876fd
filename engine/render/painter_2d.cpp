// Screen-space batching and text layout.
#include "engine/render/painter_2d.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "engine/render/draw_list.h"

namespace engine {
namespace {

// Collects 2D shapes, images and text into one vertex list, one index list and a list of draw
// commands. Begin empties them, then the drawing calls go through Reserve, which picks or opens a
// command, and PushVertex, which applies the current transform. Texture and clip decide where a
// new command starts, so draw order is kept. Text is first split into lines by LayoutLines, which
// leaves its result in `_lines` for MeasureText and DrawText to read. Screen y grows upwards here.
constexpr int kMaxColorDepth = 8;

// Gives 0 to 15 for a hex digit of either case and -1 for other characters, which ParseTextColor
// uses to refuse the colour.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

enum class TagKind { Open, Close, Style };

// Length of a rich-text tag starting at `i`, 0 if none: "<color=...>" (Open, `color`
// receives it), "</color>" (Close), or bold and italic marks (Style: accepted and
// dropped, one face per text).
size_t TagAt(std::string_view text, size_t i, glm::vec4* color, TagKind* kind) {
    constexpr std::string_view kOpen = "<color=";
    constexpr std::string_view kClose = "</color>";
    std::string_view rest = text.substr(i);
    for (std::string_view style : {"<b>", "</b>", "<i>", "</i>"}) {
        if (rest.substr(0, style.size()) == style) {
            *kind = TagKind::Style;
            return style.size();
        }
    }
    if (rest.substr(0, kClose.size()) == kClose) {
        *kind = TagKind::Close;
        return kClose.size();
    }
    if (rest.substr(0, kOpen.size()) != kOpen)
        return 0;
    size_t end = rest.find('>');
    // A tag without its closing bracket is not a tag and shows as ordinary text.
    if (end == std::string_view::npos)
        return 0;
    std::string_view value = rest.substr(kOpen.size(), end - kOpen.size());
    // Quotes around the value are optional. The length test stops a single quote mark from
    // counting as both ends.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
    }
    // An unknown colour also makes this no tag, so the author sees the mistyped text on screen.
    if (!ParseTextColor(value, color))
        return 0;
    *kind = TagKind::Open;
    // `end` counts from the opening bracket, so one more covers the closing one: in "<color=red>"
    // it is 10 and the length is 11.
    return end + 1;
}

}  // namespace

// Accepts #RGB, #RRGGBB, #RRGGBBAA or a listed name, and writes `out` only on success.
bool ParseTextColor(std::string_view text, glm::vec4* out) {
    if (!text.empty() && text[0] == '#') {
        std::string_view hex = text.substr(1);
        int digits[8];
        // Reads at most eight digits to stay inside the array; longer strings fail the length test
        // further down.
        for (size_t k = 0; k < hex.size() && k < 8; ++k) {
            digits[k] = HexDigit(hex[k]);
            if (digits[k] < 0)
                return false;
        }
        // Short form, one digit per channel: "#F80" gives 1, 8/15 = 0.533 and 0, with full alpha.
        if (hex.size() == 3) {
            *out = {digits[0] / 15.0f, digits[1] / 15.0f, digits[2] / 15.0f, 1};
            return true;
        }
        if (hex.size() != 6 && hex.size() != 8)
            return false;
        // Starting at 1 leaves alpha opaque when only six digits are given.
        glm::vec4 c(1);
        for (size_t k = 0; k < hex.size() / 2; ++k) {
            // Two digits make one channel: "80" is 8 * 16 + 0 = 128, and 128 / 255 is about 0.502.
            c[static_cast<int>(k)] = (digits[2 * k] * 16 + digits[2 * k + 1]) / 255.0f;
        }
        *out = c;
        return true;
    }
    static constexpr std::array<std::pair<std::string_view, glm::vec4>, 13> kNames = {{
        {"clear", {0, 0, 0, 0}},
        {"white", {1, 1, 1, 1}},
        {"black", {0, 0, 0, 1}},
        {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},
        {"lime", {0, 1, 0, 1}},
        {"blue", {0, 0, 1, 1}},
        {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.65f, 0, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}},
        {"cyan", {0, 1, 1, 1}},
        {"magenta", {1, 0, 1, 1}},
    }};
    // Names must match exactly, so "Red" is not found.
    for (const auto& [name, color] : kNames) {
        if (name == text) {
            *out = color;
            return true;
        }
    }
    return false;
}

// Starts a new batch and drops what the last one left, including clips that were never popped and
// the transform. The screen size is held to at least 1 on both axes.
void Painter2D::Begin(glm::vec2 screenSize) {
    _screenSize = glm::max(screenSize, glm::vec2(1));
    _vertices.clear();
    _indices.clear();
    _commands.clear();
    _clips.clear();
    _clipStack.clear();
    ResetTransform();
}

// Affects only vertices pushed from now on, since they are transformed as they are added. The
// exact comparison sets the flag that lets PushVertex skip the multiplication and DrawText snap to
// whole pixels.
void Painter2D::SetTransform(const glm::mat3& transform) {
    _transform = transform;
    _identity = transform == glm::mat3(1);
}

void Painter2D::ResetTransform() {
    _transform = glm::mat3(1);
    _identity = true;
}

// Clips nest: the new one is cut to the current one, so it can never show more. The current
// transform is not applied to the rectangle.
void Painter2D::PushClip(Rect2D rect) {
    if (!_clipStack.empty()) {
        const Rect2D& outer = _clips[_clipStack.back()];
        float x0 = std::max(rect.x, outer.x), y0 = std::max(rect.y, outer.y);
        float x1 = std::min(rect.XMax(), outer.XMax()), y1 = std::min(rect.YMax(), outer.YMax());
        // With an outer clip from x 0 to 100, a rectangle at 80 with width 50 keeps 80 to 100, so
        // width 20. Rectangles that do not meet end with a zero width or height, not a negative
        // one.
        rect = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    _clips.push_back(rect);
    _clipStack.push_back(static_cast<int>(_clips.size()) - 1);
}

// Only the stack shrinks; the entry in `_clips` stays because recorded commands refer to it by
// index. A pop without a push does nothing.
void Painter2D::PopClip() {
    if (!_clipStack.empty())
        _clipStack.pop_back();
}

// Call this before adding the vertices and indices: the command's first index and the returned
// base vertex come from the current list sizes. The caller must then append exactly `indexCount`
// indices, or later commands would cover the wrong range.
uint32_t Painter2D::Reserve(Texture* texture, int vertexCount, int indexCount) {
    int clip = _clipStack.empty() ? -1 : _clipStack.back();
    // Plain colour uses the white texture, so untextured shapes that follow one another share a
    // command.
    if (texture == nullptr)
        texture = Texture::White().get();
    // Only the last command can grow. Joining an earlier one with the same texture would change
    // which shape lies on top.
    if (_commands.empty() || _commands.back().texture != texture || _commands.back().clip != clip) {
        _commands.push_back({texture, clip, static_cast<uint32_t>(_indices.size()), 0});
    }
    _commands.back().indexCount += static_cast<uint32_t>(indexCount);
    (void)vertexCount;
    return static_cast<uint32_t>(_vertices.size());
}

void Painter2D::PushVertex(glm::vec2 position, glm::vec2 uv, glm::u8vec4 color) {
    // The third component of 1 makes the matrix's translation take effect.
    if (!_identity)
        position = glm::vec2(_transform * glm::vec3(position, 1));
    _vertices.push_back({position, uv, color});
}

// `uv` holds u0, v0, u1, v1. The lower edge p0.y gets v1 and the upper edge p1.y gets v0, because
// v runs down the picture while y runs up.
void Painter2D::QuadRaw(glm::vec2 p0, glm::vec2 p1, glm::vec4 uv, glm::u8vec4 color,
                        Texture* texture) {
    uint32_t base = Reserve(texture, 4, 6);
    PushVertex({p0.x, p0.y}, {uv.x, uv.w}, color);
    PushVertex({p1.x, p0.y}, {uv.z, uv.w}, color);
    PushVertex({p1.x, p1.y}, {uv.z, uv.y}, color);
    PushVertex({p0.x, p1.y}, {uv.x, uv.y}, color);
    _indices.insert(_indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void Painter2D::DrawRect(Rect2D rect, glm::vec4 color) {
    QuadRaw({rect.x, rect.y}, {rect.XMax(), rect.YMax()}, {0, 0, 1, 1}, PackColor(color), nullptr);
}

void Painter2D::DrawImage(Rect2D rect, Texture* texture, glm::vec4 color, glm::vec4 uv) {
    QuadRaw({rect.x, rect.y}, {rect.XMax(), rect.YMax()}, uv, PackColor(color), texture);
}

// Corners go around from the picture's lower left: lower left, lower right, upper right, upper
// left. They need not form a rectangle.
void Painter2D::DrawQuad(const glm::vec2 (&corners)[4], Texture* texture, glm::vec4 color,
                         glm::vec4 uv) {
    glm::u8vec4 c = PackColor(color);
    uint32_t base = Reserve(texture, 4, 6);
    PushVertex(corners[0], {uv.x, uv.w}, c);
    PushVertex(corners[1], {uv.z, uv.w}, c);
    PushVertex(corners[2], {uv.z, uv.y}, c);
    PushVertex(corners[3], {uv.x, uv.y}, c);
    _indices.insert(_indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Draws up to nine pieces: the corners keep the border size while the edges and centre stretch.
// `border` is left, bottom, right, top in texture pixels.
void Painter2D::DrawSliced(Rect2D rect, Texture* texture, glm::vec4 border, glm::vec4 color,
                           glm::vec4 uv, float borderScale, bool fillCenter) {
    const float texW = texture != nullptr ? static_cast<float>(texture->Width()) : 1;
    const float texH = texture != nullptr ? static_cast<float>(texture->Height()) : 1;
    border = glm::max(border, glm::vec4(0));
    // Screen sizes of the borders, shrunk together when the rectangle is too small.
    glm::vec4 b = border * borderScale;
    // Borders of 30 and 30 in a width of 40 are scaled by 40 / 60 to 20 each, which leaves no
    // middle column. Both shrink by the same factor, so their proportion holds.
    if (b.x + b.z > rect.width && b.x + b.z > 0) {
        float k = rect.width / (b.x + b.z);
        b.x *= k;
        b.z *= k;
    }
    if (b.y + b.w > rect.height && b.y + b.w > 0) {
        float k = rect.height / (b.y + b.w);
        b.y *= k;
        b.w *= k;
    }
    const float xs[4] = {rect.x, rect.x + b.x, rect.XMax() - b.z, rect.XMax()};
    const float ys[4] = {rect.y, rect.y + b.y, rect.YMax() - b.w, rect.YMax()};
    // Texture cuts use the unscaled border, so shrinking on screen still shows the whole border
    // picture. A border of 16 in a texture 64 wide cuts at a quarter of the texture.
    const float us[4] = {uv.x, uv.x + border.x / texW, uv.z - border.z / texW, uv.z};
    // v runs down the picture: the bottom border sits at the v1 end.
    const float vs[4] = {uv.w, uv.w - border.y / texH, uv.y + border.w / texH, uv.y};
    glm::u8vec4 c = PackColor(color);
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter)
                continue;
            // Pieces without area, such as those of a zero border, add no vertices.
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0)
                continue;
            QuadRaw({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j + 1], us[i + 1], vs[j]}, c,
                    texture);
        }
    }
}

// The indices count from the start of `vertices`; adding the base moves them to where these
// vertices land in the shared list.
void Painter2D::DrawTriangles(Texture* texture, std::span<const Vertex2D> vertices,
                              std::span<const uint32_t> indices) {
    uint32_t base =
        Reserve(texture, static_cast<int>(vertices.size()), static_cast<int>(indices.size()));
    for (const Vertex2D& v : vertices)
        PushVertex(v.position, v.uv, v.color);
    for (uint32_t index : indices) {
        // An index past the vertices would read another element's geometry; clamp it.
        _indices.push_back(base +
                           std::min<uint32_t>(index, static_cast<uint32_t>(vertices.size() - 1)));
    }
}

// Splits text into byte ranges with widths in units of `pixelSize`, and returns the widest. The
// ranges replace the previous content of `_lines`, so a caller must read them before the next
// layout.
float Painter2D::LayoutLines(const TextStyle& style, Font& font, int pixelSize,
                             std::string_view text, float maxWidth) {
    _lines.clear();
    const bool wrap = style.wrap && maxWidth > 0;
    auto advanceOf = [&](char32_t cp, char32_t previous) {
        float a = font.Advance(cp, pixelSize);
        // A previous character of 0 marks the start of a line, where there is nothing to kern
        // against.
        if (previous != 0)
            a += font.Kerning(previous, cp, pixelSize);
        return a;
    };
    // Measures a byte range again, passing over tags just as the main loop does.
    auto measure = [&](size_t from, size_t to) {
        float width = 0;
        char32_t previous = 0;
        glm::vec4 ignored;
        TagKind kind;
        for (size_t i = from; i < to;) {
            if (style.richText && text[i] == '<') {
                if (size_t n = TagAt(text, i, &ignored, &kind)) {
                    i += n;
                    continue;
                }
            }
            char32_t cp = NextCodepoint(text, i);
            width += advanceOf(cp, previous);
            previous = cp;
        }
        return width;
    };

    size_t lineBegin = 0;
    size_t lastSpace = std::string_view::npos;
    float widthAtSpace = 0;
    float pen = 0;
    float widest = 0;
    char32_t previous = 0;
    // Stores a line and resets what belongs to it. The pen is left alone, as its new value depends
    // on why the line ended.
    auto endLine = [&](size_t end, float width, size_t nextBegin) {
        _lines.push_back({lineBegin, end, width});
        widest = std::max(widest, width);
        lineBegin = nextBegin;
        lastSpace = std::string_view::npos;
        previous = 0;
    };
    for (size_t i = 0; i < text.size();) {
        if (style.richText && text[i] == '<') {
            glm::vec4 ignored;
            TagKind kind;
            if (size_t n = TagAt(text, i, &ignored, &kind)) {
                i += n;
                continue;
            }
        }
        // NextCodepoint moves `i` past the character, so its first byte is kept here for use as a
        // line end or start.
        size_t at = i;
        char32_t cp = NextCodepoint(text, i);
        if (cp == '\n') {
            endLine(at, pen, i);
            pen = 0;
            continue;
        }
        float advance = advanceOf(cp, previous);
        // Spaces never start a wrap, so they may hang over the edge. The pen test puts at least
        // one character on a line even if it is wider than the limit.
        if (wrap && cp != ' ' && pen > 0 && pen + advance > maxWidth) {
            if (lastSpace != std::string_view::npos) {
                // Breaks at the last space, which belongs to neither line. With letters and spaces
                // 10 wide and a limit of 50, "abc defg" overflows at e: the first line is "abc"
                // with width 30, and the pen restarts at 10 for the d already passed.
                endLine(lastSpace, widthAtSpace, lastSpace + 1);
                pen = measure(lineBegin, at);
                advance = advanceOf(cp, 0);
                // The rest of the word may still be too wide; the next letters break it.
            } else {
                // A word with no space before it on the line is split right before this character.
                endLine(at, pen, at);
                pen = 0;
                advance = advanceOf(cp, 0);
            }
        }
        if (cp == ' ') {
            lastSpace = at;
            // Taken before the space's own advance is added, so the space at the break does not
            // count towards the line width.
            widthAtSpace = pen;
        }
        pen += advance;
        previous = cp;
    }
    // The last line is always stored, so empty text has one line and text ending in a newline has
    // an empty line after it.
    endLine(text.size(), pen, text.size());
    return widest;
}

glm::vec2 Painter2D::MeasureText(const TextStyle& style, std::string_view text, float maxWidth) {
    Font* font = style.font != nullptr ? style.font : Font::Default().get();
    const int pixelSize = Font::PixelSize(style.fontSize);
    float width = LayoutLines(style, *font, pixelSize, text, maxWidth);
    float lineHeight = font->Metrics(pixelSize).lineHeight * style.lineSpacing;
    return {width, lineHeight * static_cast<float>(_lines.size())};
}

glm::vec2 Painter2D::DrawText(const TextStyle& style, std::string_view text, Rect2D rect) {
    Font* font = style.font != nullptr ? style.font : Font::Default().get();
    if (!font->IsValid() || text.empty())
        return {0, 0};
    const int pixelSize = Font::PixelSize(style.fontSize);
    // Glyphs are rasterised at whole pixel sizes; a fractional size scales the quads.
    const float scale = style.fontSize > 0 ? style.fontSize / static_cast<float>(pixelSize) : 1;
    // Layout works in unscaled glyph units, so the width limit is divided by the scale and the
    // result multiplied back. At scale 1.25 a rectangle 100 wide wraps at 80.
    float widest = LayoutLines(style, *font, pixelSize, text, rect.width / scale) * scale;
    const FontMetrics metrics = font->Metrics(pixelSize);
    const float lineHeight = metrics.lineHeight * style.lineSpacing * scale;
    const float total = lineHeight * static_cast<float>(_lines.size());

    // The alignment value counts row by row from the upper left: 5 gives column 2 and row 1, the
    // middle right.
    const int anchor = static_cast<int>(style.alignment);
    const int column = anchor % 3;  // 0 left, 1 centre, 2 right
    const int row = anchor / 3;     // 0 upper, 1 middle, 2 lower
    // Upper edge of the text block. For a rectangle from y 0 to 100 and text 40 high, it is 100
    // for upper, 50 + 20 = 70 for middle and 40 for lower.
    float top = row == 0   ? rect.YMax()
                : row == 1 ? rect.y + rect.height * 0.5f + total * 0.5f
                           : rect.y + total;
    // Whole-pixel positions keep glyphs sharp, which only holds while no transform moves them
    // afterwards.
    if (_identity)
        top = std::round(top);

    // Stack of open colours with the style colour at the bottom. It lives outside the line loop,
    // so a colour opened on one line carries on to the next.
    std::array<glm::vec4, kMaxColorDepth> colors;
    int depth = 0;
    colors[0] = style.color;
    for (size_t lineIndex = 0; lineIndex < _lines.size(); ++lineIndex) {
        const Line& line = _lines[lineIndex];
        float width = line.width * scale;
        float pen = column == 0   ? rect.x
                    : column == 1 ? rect.x + (rect.width - width) * 0.5f
                                  : rect.XMax() - width;
        if (_identity)
            pen = std::round(pen);
        const float baseline = top - metrics.ascent * scale - lineHeight * lineIndex;
        char32_t previous = 0;
        for (size_t i = line.begin; i < line.end;) {
            if (style.richText && text[i] == '<') {
                glm::vec4 tagColor;
                TagKind kind = TagKind::Style;
                if (size_t n = TagAt(text, i, &tagColor, &kind)) {
                    if (kind == TagKind::Close) {
                        // Closing tags without an opening one leave the style colour in use.
                        depth = std::max(0, depth - 1);
                    } else if (kind == TagKind::Open && depth + 1 < kMaxColorDepth) {
                        // The tag's alpha is multiplied by the style's, so fading the style fades
                        // coloured parts too: 0.5 with 0.5 gives 0.25.
                        colors[++depth] = {tagColor.r, tagColor.g, tagColor.b,
                                           tagColor.a * style.color.a};
                    }
                    i += n;
                    continue;
                }
            }
            char32_t cp = NextCodepoint(text, i);
            const Glyph* glyph = font->GetGlyph(cp, pixelSize);
            if (glyph == nullptr)
                continue;
            if (previous != 0)
                pen += font->Kerning(previous, cp, pixelSize) * scale;
            previous = cp;
            // Glyphs without a picture, such as a space, only move the pen.
            if (glyph->size.x > 0) {
                glm::vec2 topLeft(pen + glyph->offset.x * scale,
                                  baseline + glyph->offset.y * scale);
                // The glyph offset leads to its upper left corner, while QuadRaw wants the lower
                // left first, so the height is taken off.
                glm::vec2 p0(topLeft.x, topLeft.y - glyph->size.y * scale);
                glm::vec2 p1(topLeft.x + glyph->size.x * scale, topLeft.y);
                QuadRaw(p0, p1, glyph->uv, PackColor(colors[depth]), font->Page(glyph->page));
            }
            pen += glyph->advance * scale;
        }
    }
    return {widest, total};
}

}  // namespace engine
