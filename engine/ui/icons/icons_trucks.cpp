// The five trucks, side on and facing right, one per truck type, growing in size and
// weight and in the colours of the game's own trucks: a pickup, a box truck, a tractor with a
// flatbed trailer, and trucks 4 and 5 with their flatbed trailers (drawbar, tandem). Icons are 192
// x 128 pixels (150 x 100 design units); wheels sit on y = 90.
#include "engine/ui/icons/icon_recipes.h"
#include "engine/ui/icons/icon_style.h"

namespace engine::icons {

namespace {

using glm::vec2;
using glm::vec4;

constexpr float kGround = 90;

void Wheel(IconCanvas& c, float x, float radius) {
    vec2 centre{x, kGround - radius};
    DrawObject(c, Circle(centre, radius), palette::rubber,
               {.outline = 2, .shadowDrop = 1.5f, .shadowAlpha = 0.2f, .gloss = 0});
    c.Fill(Circle(centre, radius * 0.52f),
           Vertical(Hex(0xE3E8F0), palette::steel, centre.y - radius * 0.5f,
                    centre.y + radius * 0.5f));
    c.Fill(Circle(centre, radius * 0.2f), palette::slate);
}

void Window(IconCanvas& c, std::vector<vec2> corners) {
    Shape glass = Grow(Polygon(std::move(corners)), 1.5f);
    c.Fill(glass, Vertical(Hex(0xBFE8FF), Hex(0x6CB8E8), glass.bounds.min.y, glass.bounds.max.y));
    // A diagonal glint.
    vec2 a = glass.bounds.min, b = glass.bounds.max;
    float w = b.x - a.x;
    c.Fill(Intersect(glass, Polygon({{a.x + w * 0.25f, a.y - 2},
                                     {a.x + w * 0.45f, a.y - 2},
                                     {a.x + w * 0.15f, b.y + 2},
                                     {a.x - w * 0.05f, b.y + 2}})),
           WithAlpha(palette::white, 0.45f));
}

void Headlight(IconCanvas& c, vec2 min, vec2 max) {
    c.Fill(RoundedBox(min, max, 1.5f), Hex(0xFFF4B8));
}

void Chassis(IconCanvas& c, float from, float to, float top) {
    DrawObject(c, RoundedBox({from, top}, {to, top + 8}, 3), palette::slate,
               {.outline = 2, .shadowAlpha = 0.22f, .gloss = 0});
}

void Pickup(IconCanvas& c) {
    vec4 paint = palette::orange;
    Chassis(c, 26, 126, 66);
    Shape cab =
        Grow(Polygon({{66, 56}, {70, 34}, {92, 34}, {104, 54}, {124, 57}, {126, 72}, {66, 72}}), 3);
    Shape bed = RoundedBox({22, 52}, {70, 74}, 4);
    DrawObject(c, Union({cab, bed}), paint, {.outline = 2.5f, .gloss = 0.15f});
    c.Fill(RoundedBox({26, 56}, {66, 60}, 2), WithAlpha(Shade(paint, -0.4f), 0.5f));  // bed rail
    Window(c, {{74, 38}, {90, 38}, {99, 53}, {74, 53}});
    Headlight(c, {122, 58}, {127, 63});
    c.Fill(RoundedBox({84, 60}, {92, 62}, 1), WithAlpha(Shade(paint, -0.5f), 0.7f));  // handle
    Wheel(c, 44, 13);
    Wheel(c, 108, 13);
}

void BoxTruck(IconCanvas& c) {
    vec4 paint = palette::blue;
    Chassis(c, 14, 136, 68);
    Shape box = RoundedBox({12, 16}, {100, 72}, 5);
    DrawObject(c, box, Hex(0xF2F5FA), {.outline = 2.5f, .gloss = 0});
    // Side stripes in the company colour and panel seams.
    c.Fill(RoundedBox({16, 46}, {96, 54}, 2), paint);
    c.Fill(RoundedBox({16, 57}, {96, 60}, 1.5f), Shade(paint, 0.35f));
    for (float x = 34; x < 96; x += 22)
        c.Fill(Segment({x, 20}, {x, 44}, 1.2f), WithAlpha(palette::steel, 0.6f));
    Shape cab =
        Grow(Polygon({{102, 30}, {118, 30}, {132, 50}, {136, 54}, {136, 74}, {102, 74}}), 3);
    DrawObject(c, cab, paint, {.outline = 2.5f, .gloss = 0.15f});
    Window(c, {{107, 35}, {117, 35}, {128, 51}, {107, 51}});
    Headlight(c, {133, 60}, {138, 65});
    Wheel(c, 34, 12);
    Wheel(c, 62, 12);
    Wheel(c, 118, 12);
}

void Semi(IconCanvas& c) {
    vec4 paint = palette::red;
    // The flatbed trailer with its stakes, then the tractor.
    Chassis(c, 8, 142, 70);
    Shape deck = RoundedBox({7, 58}, {104, 66}, 2.5f);
    DrawObject(c, deck, palette::steel, {.outline = 2, .gloss = 0});
    for (float x = 14; x < 100; x += 16)
        c.Fill(RoundedBox({x, 46}, {x + 3, 58}, 1), palette::slate);
    c.Fill(RoundedBox({8, 66}, {100, 69}, 1), WithAlpha(palette::ink, 0.4f));
    Shape sleeper = RoundedBox({100, 22}, {118, 72}, 4);
    Shape cab =
        Grow(Polygon({{116, 22}, {128, 22}, {140, 44}, {142, 50}, {142, 74}, {116, 74}}), 3);
    DrawObject(c, Union({sleeper, cab}), paint, {.outline = 2.5f, .gloss = 0.15f});
    Window(c, {{120, 27}, {128, 27}, {136, 44}, {120, 44}});
    c.Fill(RoundedBox({104, 28}, {112, 44}, 2), WithAlpha(Shade(paint, -0.35f), 0.6f));
    DrawObject(c, RoundedBox({96, 8}, {101, 36}, 2), palette::steel,
               {.outline = 1.5f, .shadowAlpha = 0, .gloss = 0});  // exhaust stack
    Headlight(c, {139, 56}, {144, 61});
    Wheel(c, 22, 10);
    Wheel(c, 44, 10);
    Wheel(c, 102, 10);
    Wheel(c, 130, 10);
}

// A flatbed with side boards of height SIDES, as trucks 4 and 5 carry on truck and trailer.
void Flatbed(IconCanvas& c, float from, float to, float deck, float sides, vec4 rims) {
    DrawObject(c, RoundedBox({from, deck}, {to, deck + 7}, 2.5f), palette::steel,
               {.outline = 2, .gloss = 0});
    DrawObject(c, RoundedBox({from, deck - sides}, {to, deck}, 2), rims,
               {.outline = 2, .gloss = 0});
    for (float x = from + 12; x < to - 6; x += 14)
        c.Fill(Segment({x, deck - sides + 1}, {x, deck - 1}, 1), WithAlpha(palette::ink, 0.35f));
}

void Drawbar(IconCanvas& c, float from, float to) {
    DrawObject(c, Segment({from, 70}, {to, 70}, 2), palette::slate,
               {.outline = 1.5f, .shadowAlpha = 0, .gloss = 0});
}

// The cab of trucks 4 and 5: upright, its nose at x = front, its roof at y = top.
void Cab(IconCanvas& c, float front, float top, vec4 paint) {
    const float back = front - 34;
    Shape cab = Grow(Polygon({{back, top},
                              {front - 16, top},
                              {front - 4, top + 20},
                              {front, top + 26},
                              {front, 74},
                              {back, 74}}),
                     3);
    DrawObject(c, cab, paint, {.outline = 2.5f, .gloss = 0.15f});
    Window(
        c,
        {{back + 5, top + 5}, {front - 17, top + 5}, {front - 8, top + 20}, {back + 5, top + 20}});
    Headlight(c, {front - 4, 56}, {front + 1, 61});
}

// Truck 4: a green rigid flatbed towing a low flatbed trailer on a drawbar.
void DrawbarTruck(IconCanvas& c) {
    const vec4 rims = Hex(0x50585F);
    Chassis(c, 12, 56, 66);
    Flatbed(c, 10, 58, 58, 8, rims);
    Drawbar(c, 56, 72);
    Wheel(c, 22, 10);
    Wheel(c, 46, 10);
    Chassis(c, 70, 140, 66);
    Flatbed(c, 70, 108, 58, 8, rims);
    Cab(c, 140, 30, Hex(0x3C9A4A));
    Wheel(c, 88, 11);
    Wheel(c, 124, 11);
}

// Truck 5: the biggest, yellow, with a tall cab, high-sided beds and a tandem-axle trailer.
void TandemTruck(IconCanvas& c) {
    const vec4 rims = Hex(0x4A4F55);
    Chassis(c, 10, 56, 66);
    Flatbed(c, 8, 58, 56, 20, rims);
    Drawbar(c, 56, 66);
    Wheel(c, 20, 10);
    Wheel(c, 41, 10);
    Chassis(c, 64, 141, 66);
    Flatbed(c, 64, 106, 56, 20, rims);
    DrawObject(c, RoundedBox({100, 8}, {105, 34}, 2), palette::steel,
               {.outline = 1.5f, .shadowAlpha = 0, .gloss = 0});  // exhaust stack
    Cab(c, 141, 16, Hex(0xE0B020));
    Wheel(c, 78, 11);
    Wheel(c, 99, 11);
    Wheel(c, 127, 11);
}

}  // namespace

void AddTruckIcons(std::vector<IconRecipe>& out) {
    out.push_back({"truck_1", 192, 128, {}, Pickup});
    out.push_back({"truck_2", 192, 128, {}, BoxTruck});
    out.push_back({"truck_3", 192, 128, {}, Semi});
    out.push_back({"truck_4", 192, 128, {}, DrawbarTruck});
    out.push_back({"truck_5", 192, 128, {}, TandemTruck});
}

}  // namespace engine::icons
