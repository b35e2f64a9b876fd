// The two looks of the icon set.
#include "engine/ui/icons/icon_style.h"

#include <algorithm>
#include <glm/common.hpp>

namespace engine::icons {

// Mixes colours and paints the layers that icons have in common. Outlines, lit faces and lips are
// derived from one base colour through Shade and WithAlpha, so a new base recolours the whole
// object. DrawObject and DrawGlyph paint from back to front, shadow first and face later, because
// each fill covers what lies below it. Y grows downwards, so a positive drop moves a shadow down.
glm::vec4 Hex(uint32_t rgb, float alpha) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
            static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
            alpha};
}

// Moves each channel by AMOUNT of the way to the target, capped at 1: 0.5 becomes 0.6 at 0.2 and
// 0.4 at -0.2. Zero picks black but mixes in none of it.
glm::vec4 Shade(glm::vec4 colour, float amount) {
    glm::vec3 target = amount > 0 ? glm::vec3(1) : glm::vec3(0);
    glm::vec3 rgb = glm::mix(glm::vec3(colour), target, std::min(std::abs(amount), 1.0f));
    return {rgb, colour.a};
}

glm::vec4 WithAlpha(glm::vec4 colour, float alpha) {
    return {glm::vec3(colour), alpha};
}

void DrawShadow(IconCanvas& canvas, const Shape& shape, float drop, float softness, float alpha) {
    canvas.Soft(Move(shape, {0, drop}), WithAlpha(palette::ink, alpha), softness);
}

// The bottom darkens by 0.4 of what the top gains: lighting 0.14 gives +14% and -5.6%.
void DrawFace(IconCanvas& canvas, const Shape& shape, glm::vec4 base, float lighting) {
    canvas.Fill(shape, Vertical(Shade(base, lighting), Shade(base, -lighting * 0.4f),
                                shape.bounds.min.y, shape.bounds.max.y));
}

void DrawObject(IconCanvas& canvas, const Shape& shape, glm::vec4 base, const ObjectLook& look) {
    Shape outer = Grow(shape, look.outline);
    if (look.shadowAlpha > 0)
        DrawShadow(canvas, outer, look.shadowDrop, look.shadowSoftness, look.shadowAlpha);
    if (look.outline > 0)
        canvas.Fill(outer, Shade(base, -0.45f));
    DrawFace(canvas, shape, base, look.lighting);
    // Taking away the shape moved up by the lip leaves just a strip along its lower edges.
    if (look.lip > 0)
        canvas.Fill(Subtract(shape, Move(shape, {0, -look.lip})),
                    WithAlpha(Shade(base, -0.35f), 0.8f));
    if (look.gloss > 0) {
        float height = shape.bounds.max.y - shape.bounds.min.y;
        // Kept inside the edge by at least 1.5 units, so the gloss leaves a rim of plain face; an
        // outline of 3 gives 1.8.
        Shape inner = Grow(shape, -std::max(1.5f, look.outline * 0.6f));
        Shape upper = Intersect(inner, HalfPlane({0, shape.bounds.min.y + height * 0.42f}, {0, 1}));
        canvas.Fill(upper, WithAlpha(palette::white, look.gloss));
    }
}

// The two arcs meet at CENTRE, one bending each way, which makes the S.
Shape Dollar(glm::vec2 centre, float h, float width) {
    float r = h * 0.5f;
    Shape upper = Arc(centre + glm::vec2(0, -r), r, width, -270, 10);
    Shape lower = Arc(centre + glm::vec2(0, r), r, width, -90, 170);
    return Union(
        {upper, lower,
         Segment(centre + glm::vec2(0, -h * 1.3f), centre + glm::vec2(0, h * 1.3f), width * 0.8f)});
}

Shape Sparkle(glm::vec2 centre, float size) {
    return Grow(Star(centre, size, size * 0.22f, 4, -90), 0.4f);
}

void DrawSparkle(IconCanvas& canvas, glm::vec2 centre, float size) {
    canvas.Fill(Grow(Sparkle(centre, size), 1.2f), WithAlpha(Hex(0xC98A10), 0.6f));
    canvas.Fill(Sparkle(centre, size), Hex(0xFFFBE6));
}

void DrawGlyph(IconCanvas& canvas, const Shape& shape, glm::vec4 colour) {
    DrawShadow(canvas, Grow(shape, 1.5f), 3.0f, 3.0f, 0.35f);
    canvas.Fill(Grow(shape, 1.5f), WithAlpha(palette::ink, 0.35f));
    canvas.Fill(shape,
                Vertical(colour, Shade(colour, -0.1f), shape.bounds.min.y, shape.bounds.max.y));
}

}  // namespace engine::icons
