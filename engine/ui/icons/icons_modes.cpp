// Pictures of the game modes for the mode cards: classic (the crane lifting a crate),
// bonus cash (a money bag with coins), race (a waving chequered flag) and a covered load
// with a question mark for a mode that is still to come.
#include <cmath>
#include <glm/common.hpp>
#include <utility>

#include "engine/ui/icons/icon_recipes.h"
#include "engine/ui/icons/icon_style.h"

namespace engine::icons {

namespace {

using glm::vec2;
using glm::vec4;

void Classic(IconCanvas& c) {
    vec4 yellow = palette::gold;
    // Tracks, turret, then the lattice boom up to the right.
    DrawObject(c, RoundedBox({8, 78}, {44, 90}, 6), palette::rubber,
               {.outline = 2, .gloss = 0, .lighting = 0.2f});
    for (float x : {15.0f, 26.0f, 37.0f})
        c.Fill(Circle({x, 84}, 3), palette::steel);
    DrawObject(c, RoundedBox({12, 58}, {40, 78}, 4), yellow, {.outline = 2.5f, .lip = 3});
    c.Fill(RoundedBox({16, 62}, {26, 70}, 2), Hex(0x6CB8E8));  // cab window
    vec2 foot{30, 62}, tip{72, 16};
    DrawObject(c, Segment(foot, tip, 9), yellow, {.outline = 2.5f, .gloss = 0});
    std::vector<Shape> lattice;
    for (float t = 0.08f; t < 0.92f; t += 0.14f) {
        vec2 a = glm::mix(foot, tip, t), b = glm::mix(foot, tip, t + 0.07f);
        vec2 across{3, 3};  // the boom's width, up and to the side
        lattice.push_back(Segment(a - across, b + across, 1.3f));
        lattice.push_back(Segment(b + across, glm::mix(foot, tip, t + 0.14f) - across, 1.3f));
    }
    c.Fill(Intersect(Segment(foot, tip, 7), Union(std::move(lattice))),
           WithAlpha(Shade(yellow, -0.5f), 0.8f));
    // Rope, hook block and the crate hanging from it.
    c.Fill(Segment(tip, {72, 42}, 1.8f), palette::ink);
    DrawObject(c, RoundedBox({67, 38}, {77, 46}, 2), palette::steel,
               {.outline = 1.5f, .shadowAlpha = 0, .gloss = 0});
    c.Fill(Segment({66, 50}, {72, 46}, 1.4f), palette::ink);
    c.Fill(Segment({78, 50}, {72, 46}, 1.4f), palette::ink);
    Shape crate = RoundedBox({58, 50}, {86, 76}, 2);
    DrawObject(c, crate, palette::wood, {.outline = 2.5f, .gloss = 0});
    vec4 groove = WithAlpha(Shade(palette::wood, -0.45f), 0.8f);
    c.Fill(Outline(RoundedBox({62, 54}, {82, 72}, 1), 1.4f), groove);
    c.Fill(Intersect(RoundedBox({62, 54}, {82, 72}, 1), Segment({62, 54}, {82, 72}, 3)), groove);
}

void Bonus(IconCanvas& c) {
    vec4 sack = Hex(0xD9A45B);
    // The bag: a round body, a pinched neck, a flared top tied with cord.
    Shape body = Union({Circle({46, 62}, 27), Polygon({{34, 40}, {58, 40}, {54, 46}, {38, 46}})});
    Shape top = Grow(Polygon({{30, 20}, {62, 20}, {54, 34}, {38, 34}}), 3);
    DrawObject(c, Union({body, top}), sack, {.outline = 3, .gloss = 0.12f});
    c.Fill(Intersect(body, Circle({60, 70}, 22)), WithAlpha(Hex(0x8A5A22), 0.18f));
    DrawObject(c, RoundedBox({34, 33}, {58, 40}, 3), Hex(0x8A5A22),
               {.outline = 1.5f, .shadowAlpha = 0, .gloss = 0});
    Shape dollar = Dollar({46, 64}, 9, 4.5f);
    c.Fill(Move(dollar, {0, 1.5f}), WithAlpha(Hex(0x6E4420), 0.6f));
    c.Fill(dollar, palette::cash);
    // Coins at its foot, the front one standing on edge.
    for (auto [centre, r] : {std::pair{vec2(80, 76), 12.0f}, std::pair{vec2(72, 82), 10.0f}}) {
        DrawObject(c, Circle(centre, r), Hex(0xF5A623), {.outline = 2, .gloss = 0});
        c.Fill(Circle(centre, r * 0.72f),
               Vertical(Hex(0xFFE07A), Hex(0xFFC12E), centre.y - r, centre.y + r));
        c.Fill(Dollar(centre, r * 0.32f, 2), Hex(0xC9780A));
    }
}

// The flag's top edge, waving.
float Wave(float x) {
    return 14 + 4 * std::sin((x - 26) / 62 * 6.2832f);
}

void Race(IconCanvas& c) {
    constexpr float kLeft = 26, kRight = 88, kHeight = 40, kSquare = 10;
    constexpr int kSteps = 14;  // along each long edge; more only slows the drawing
    std::vector<vec2> outline;
    for (int i = 0; i <= kSteps; ++i) {
        float x = kLeft + (kRight - kLeft) * static_cast<float>(i) / kSteps;
        outline.push_back({x, Wave(x)});
    }
    for (int i = kSteps; i >= 0; --i) {
        float x = kLeft + (kRight - kLeft) * static_cast<float>(i) / kSteps;
        outline.push_back({x, Wave(x) + kHeight});
    }
    Shape flag = Polygon(std::move(outline));
    DrawShadow(c, Grow(flag, 2.5f));
    c.Fill(Grow(flag, 2.5f), palette::ink);
    c.Fill(flag, palette::white);
    // Squares sheared with the wave.
    std::vector<Shape> black;
    for (int i = 0; kLeft + static_cast<float>(i) * kSquare < kRight; ++i) {
        float x0 = kLeft + static_cast<float>(i) * kSquare, x1 = x0 + kSquare;
        for (int j = 0; j < 4; ++j) {
            if ((i + j) % 2 != 0)
                continue;
            float y = static_cast<float>(j) * kSquare;
            black.push_back(Polygon({{x0, Wave(x0) + y},
                                     {x1, Wave(x1) + y},
                                     {x1, Wave(x1) + y + kSquare},
                                     {x0, Wave(x0) + y + kSquare}}));
        }
    }
    c.Fill(Intersect(flag, Union(std::move(black))), Hex(0x222838));
    // Light on the crests, shade in the troughs of the cloth.
    c.Fill(Intersect(flag, RoundedBox({34, 0}, {44, 100}, 0)), WithAlpha(palette::white, 0.18f));
    c.Fill(Intersect(flag, RoundedBox({62, 0}, {76, 100}, 0)), WithAlpha(palette::ink, 0.2f));
    DrawObject(c, RoundedBox({19, 10}, {26, 92}, 3), palette::steel, {.outline = 2, .gloss = 0});
    DrawObject(c, Circle({22.5f, 10}, 5), palette::gold,
               {.outline = 2, .shadowAlpha = 0, .gloss = 0.3f});
}

// A question mark, the dot below the hook.
Shape QuestionMark(vec2 centre, float size) {
    vec2 bend = centre + vec2(0, -size * 0.55f);
    float r = size * 0.5f;
    Shape hook =
        Union({Arc(bend, r, size * 0.32f, 180, 405),
               Segment(OnCircle(bend, r, 405), centre + vec2(0, size * 0.3f), size * 0.32f)});
    return Union({hook, Circle(centre + vec2(0, size * 0.78f), size * 0.2f)});
}

void ComingSoonMode(IconCanvas& c) {
    vec4 tarp = palette::purple;
    // A load under a tarpaulin, tied down, with a question mark on it.
    Shape load = Union({RoundedBox({12, 38}, {88, 86}, 10), Ellipse({50, 40}, {34, 16})});
    DrawObject(c, load, tarp, {.outline = 3, .gloss = 0.12f, .lip = 5});
    for (float x : {26.0f, 74.0f}) {
        Shape rope = Intersect(load, RoundedBox({x - 2.5f, 0}, {x + 2.5f, 100}, 0));
        c.Fill(rope, Hex(0xC98542));
        c.Fill(Intersect(rope, RoundedBox({0, 50}, {100, 52}, 0)), Hex(0x6E4420));
    }
    c.Fill(Intersect(load, Arc({50, 110}, 60, 2, 235, 305)), WithAlpha(palette::ink, 0.25f));
    DrawGlyph(c, QuestionMark({50, 56}, 26));
}

}  // namespace

void AddModeIcons(std::vector<IconRecipe>& out) {
    out.push_back({"mode_classic", 128, 128, {}, Classic});
    out.push_back({"mode_bonus", 128, 128, {}, Bonus});
    out.push_back({"mode_race", 128, 128, {}, Race});
    out.push_back({"mode_coming_soon", 128, 128, {}, ComingSoonMode});
}

}  // namespace engine::icons
