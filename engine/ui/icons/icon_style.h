// The icon set's palette and its two looks, so every icon shares one style:
//   objects (stars, coins, trucks, cargo...): a soft drop shadow, an outline in a darker
//     shade of the object's colour, a face lit from above and a gloss band on top;
//   glyphs (play, home, settings...): white symbols with a soft shadow, drawn to sit on a
//     coloured button frame.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/icons/icon_canvas.h"

namespace engine::icons {

glm::vec4 Hex(uint32_t rgb, float alpha = 1);
// Towards white (AMOUNT > 0) or black (AMOUNT < 0), alpha kept.
glm::vec4 Shade(glm::vec4 colour, float amount);
glm::vec4 WithAlpha(glm::vec4 colour, float alpha);

namespace palette {
inline const glm::vec4 ink = Hex(0x1C2740);  // outlines of glyphs, shadows
inline const glm::vec4 white = Hex(0xFFFFFF);
inline const glm::vec4 cloud = Hex(0xE9EEF6);  // white in shadow
inline const glm::vec4 gold = Hex(0xFFC52E);
inline const glm::vec4 orange = Hex(0xFF8A24);
inline const glm::vec4 red = Hex(0xEF4B3F);
inline const glm::vec4 green = Hex(0x43C55A);
inline const glm::vec4 mint = Hex(0x2BC7A6);
inline const glm::vec4 blue = Hex(0x2F8CEB);
inline const glm::vec4 sky = Hex(0x5FC2FF);
inline const glm::vec4 purple = Hex(0x8C5CF0);
inline const glm::vec4 steel = Hex(0x8D9BB0);
inline const glm::vec4 slate = Hex(0x4C5A70);
inline const glm::vec4 wood = Hex(0xC98542);
inline const glm::vec4 cash = Hex(0x5CC36B);
inline const glm::vec4 rubber = Hex(0x39414F);
}  // namespace palette

struct ObjectLook {
    float outline = 3.0f;  // design units
    float shadowDrop = 3.0f;
    float shadowSoftness = 3.5f;
    float shadowAlpha = 0.28f;
    float gloss = 0.22f;     // white over the upper part of the face; 0 = none
    float lip = 0.0f;        // a darker band this deep along the bottom, for a 3D edge
    float lighting = 0.14f;  // how much lighter the top of the face is than the bottom
};

// An object in colour BASE, with shadow, outline, lit face and gloss.
void DrawObject(IconCanvas& canvas, const Shape& shape, glm::vec4 base,
                const ObjectLook& look = {});
// Only the face of an object (a lit gradient, no outline or shadow), for parts on top of it.
void DrawFace(IconCanvas& canvas, const Shape& shape, glm::vec4 base, float lighting = 0.14f);
// A shadow under SHAPE.
void DrawShadow(IconCanvas& canvas, const Shape& shape, float drop = 3, float softness = 3.5f,
                float alpha = 0.28f);
// Symbols several icons share, as shapes to paint.
// A "$" as strokes around CENTRE: the S is 2 H tall, the bar a little taller.
Shape Dollar(glm::vec2 centre, float h, float width);
// A four-pointed glint, SIZE from its centre to a point.
Shape Sparkle(glm::vec2 centre, float size);
// Sparkles in white with a warm edge, for golden and special things.
void DrawSparkle(IconCanvas& canvas, glm::vec2 centre, float size);

// A glyph meant for a button: soft shadow, a thin ink edge, COLOUR face with a slight
// top-to-bottom gradient.
void DrawGlyph(IconCanvas& canvas, const Shape& shape, glm::vec4 colour = palette::white);

}  // namespace engine::icons
