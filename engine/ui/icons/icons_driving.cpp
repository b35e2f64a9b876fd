// Driving and crane controls: steering wheel, gas and brake pedals, gear lever, and the
// crane hook on its rope.
#include "engine/ui/icons/icon_recipes.h"
#include "engine/ui/icons/icon_style.h"

namespace engine::icons {

namespace {

using glm::vec2;
using glm::vec4;

constexpr vec2 kCentre{50, 50};

void SteeringWheel(IconCanvas& c) {
    vec4 rubber = palette::rubber;
    Shape rim = Ring(kCentre, 36, 11);
    Shape hub = Circle(kCentre, 12);
    Shape spokes = Union({Segment({50, 50}, {17, 45}, 9), Segment({50, 50}, {83, 45}, 9),
                          Segment({50, 50}, {50, 84}, 10)});
    Shape frame = Union({rim, hub, spokes});
    DrawObject(c, frame, rubber, {.outline = 2.5f, .gloss = 0, .lighting = 0.3f});
    // Grips in the driving colour, a lit band along the top of the rim, the hub badge.
    Shape grips = Intersect(rim, Union({Circle({14, 50}, 13), Circle({86, 50}, 13)}));
    c.Fill(grips, Vertical(Shade(palette::orange, 0.1f), Shade(palette::orange, -0.15f), 37, 63));
    c.Fill(Arc(kCentre, 38.5f, 2.5f, 200, 340), WithAlpha(palette::white, 0.3f));
    c.Fill(Circle(kCentre, 8.5f), Vertical(Hex(0xD4DBE6), palette::steel, 42, 58));
    c.Fill(Circle({50, 50}, 3.5f), palette::orange);
}

// A pedal plate with rubber ribs. COLOUR marks which pedal it is.
void Pedal(IconCanvas& c, Shape plate, vec4 colour, float top, float bottom, float left,
           float right) {
    DrawObject(c, plate, palette::slate, {.outline = 3, .lip = 5, .lighting = 0.25f});
    std::vector<Shape> ribs;
    for (float y = top + 10; y < bottom - 12; y += 9)
        ribs.push_back(RoundedBox({left + 8, y}, {right - 8, y + 4}, 2));
    Shape ribbing = Union(std::move(ribs));
    c.Fill(Move(ribbing, {0, 1.2f}), WithAlpha(palette::white, 0.18f));
    c.Fill(ribbing, Hex(0x252C38));
    Shape stripe = RoundedBox({left + 6, bottom - 13}, {right - 6, bottom - 6}, 3);
    c.Fill(stripe, Vertical(Shade(colour, 0.15f), Shade(colour, -0.15f), bottom - 13, bottom - 6));
}

void GasPedal(IconCanvas& c) {
    Pedal(c, RoundedBox({32, 8}, {68, 92}, 9), palette::green, 8, 92, 32, 68);
}

void BrakePedal(IconCanvas& c) {
    Pedal(c, RoundedBox({16, 24}, {84, 86}, 11), palette::red, 24, 86, 16, 84);
}

void GearLever(IconCanvas& c) {
    // The gate plate, the shaft, the ball knob.
    Shape plate = RoundedBox({18, 66}, {82, 90}, 8);
    DrawObject(c, plate, palette::slate, {.outline = 2.5f, .lip = 4});
    c.Fill(RoundedBox({46, 70}, {54, 84}, 3), Hex(0x1E2430));
    Shape boot = Grow(Polygon({{42, 76}, {58, 76}, {54, 56}, {46, 56}}), 2);
    DrawObject(c, boot, palette::rubber, {.outline = 2, .shadowAlpha = 0, .gloss = 0});
    Shape shaft = RoundedBox({46, 30}, {54, 60}, 3);
    DrawObject(c, shaft, palette::steel, {.outline = 2, .shadowAlpha = 0, .gloss = 0});
    Shape knob = Circle({50, 27}, 17);
    DrawObject(c, knob, palette::rubber, {.outline = 2.5f, .gloss = 0, .lighting = 0.3f});
    c.Fill(Ellipse({44, 20}, {7, 4.5f}), WithAlpha(palette::white, 0.35f));
    // The shift pattern on the knob.
    Shape pattern = Union({Segment({42, 23}, {42, 33}, 2.4f), Segment({50, 23}, {50, 33}, 2.4f),
                           Segment({58, 23}, {58, 33}, 2.4f), Segment({42, 28}, {58, 28}, 2.4f)});
    c.Fill(pattern, Hex(0xE8EDF5));
}

void Hook(IconCanvas& c) {
    // Rope from the top to the block, the block, then the hook: a shank into a wide curve
    // opening to the left, ending in a point.
    Shape rope = Segment({57, 8}, {57, 20}, 6);
    DrawObject(c, rope, palette::wood, {.outline = 1.5f, .shadowAlpha = 0.2f, .gloss = 0});
    c.Fill(
        Union({Segment({54.5f, 10}, {59.5f, 13}, 1.2f), Segment({54.5f, 12}, {59.5f, 16}, 1.2f)}),
        WithAlpha(Hex(0x6E4420), 0.8f));
    Shape block = RoundedBox({42, 18}, {72, 38}, 5);
    DrawObject(c, block, palette::gold, {.outline = 2.5f, .lip = 3});
    c.Fill(Circle({57, 28}, 3.5f), Hex(0x7A4A06));
    Shape body = Union({Segment({57, 38}, {57, 62}, 10), Arc({42, 62}, 15, 10, 0, 190)});
    Shape point = Grow(Polygon({{24, 62}, {31, 61}, {27, 46}}), 1.5f);
    Shape hook = Union({body, point});
    DrawObject(c, hook, palette::steel, {.outline = 2.5f, .gloss = 0.25f, .lighting = 0.25f});
    c.Fill(Arc({42, 62}, 15, 2.2f, 30, 150), WithAlpha(palette::white, 0.3f));
}

}  // namespace

void AddDrivingIcons(std::vector<IconRecipe>& out) {
    out.push_back({"steering_wheel", 128, 128, {}, SteeringWheel});
    out.push_back({"pedal_gas", 128, 128, {}, GasPedal});
    out.push_back({"pedal_brake", 128, 128, {}, BrakePedal});
    out.push_back({"gear_lever", 128, 128, {}, GearLever});
    out.push_back({"hook", 128, 128, {}, Hook});
}

}  // namespace engine::icons
