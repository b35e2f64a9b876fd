// Wheels for the customisation catalogue, seen face on: the same tyre round six rims, a
// painted steel disc, a five-spoke alloy, a thin-spoked sport rim, an off-road beadlock, a
// turbine and the golden wheel.
#include <utility>

#include "engine/ui/icons/icon_recipes.h"
#include "engine/ui/icons/icon_style.h"

namespace engine::icons {

namespace {

using glm::vec2;
using glm::vec4;

// Paints six wheels, each as a stack of fills on one IconCanvas, where later layers cover earlier
// ones. Every wheel function starts with Tyre, lays a disc of radius kRim over its middle, adds
// spokes, blades or holes, and puts a hub on top. Repeated parts are drawn once on the +X side of
// kCentre, and AroundCentre turns them into a ring of copies. AddWheelIcons only hands the
// functions out under their names; it draws nothing itself.
constexpr vec2 kCentre{50, 48};
// The visible rubber is the band between kRim and kTyre, 12 units wide. Several gradients below
// use literal coordinates that assume these values and kCentre.
constexpr float kTyre = 40;
constexpr float kRim = 28;

// Tyre with NOTCHES grooves of WIDTH round its tread.
void Tyre(IconCanvas& c, int notches = 24, float width = 4.4f) {
    DrawObject(c, Circle(kCentre, kTyre), palette::rubber,
               {.outline = 2.5f, .gloss = 0, .lighting = 0.22f});
    std::vector<Shape> grooves;
    // Grooves are spaced evenly from the +X direction: 24 of them stand 15 degrees apart. There
    // must be at least one, because Union reads its first shape.
    for (int i = 0; i < notches; ++i)
        grooves.push_back(Rotate(RoundedBox({kCentre.x + kTyre - 6, kCentre.y - width / 2},
                                            {kCentre.x + kTyre + 2, kCentre.y + width / 2}, 1),
                                 kCentre, 360.0f * static_cast<float>(i) / notches));
    // The groove boxes reach radius 42, two units past the tyre, so the intersection trims them
    // and the outer edge stays round.
    c.Fill(Intersect(Circle(kCentre, kTyre), Union(std::move(grooves))), Hex(0x1F242D));
    // This band covers radii 30.7 to 32.3, clear of the widest rim edge painted later (29.2 in
    // SteelDisc), so it stays visible.
    c.Fill(Ring(kCentre, kRim + 3.5f, 1.6f), WithAlpha(Hex(0x5A6475), 0.9f));  // sidewall bead
    // With Y down, 200 to 330 degrees runs over the top of the tyre, so the highlight lies on its
    // upper side, across the grooves.
    c.Fill(Arc(kCentre, kTyre - 3, 2.5f, 200, 330), WithAlpha(palette::white, 0.18f));
}

// A ring of COUNT copies of SHAPE (drawn at angle 0) about the centre.
Shape AroundCentre(const Shape& shape, int count, float offsetDegrees = -90) {
    std::vector<Shape> copies;
    // The default offset of -90 puts the first copy at the top; five copies then stand at -90,
    // -18, 54, 126 and 198 degrees. COUNT must be at least 1 for Union.
    for (int i = 0; i < count; ++i)
        copies.push_back(
            Rotate(shape, kCentre, offsetDegrees + 360.0f * static_cast<float>(i) / count));
    return Union(std::move(copies));
}

Shape Dot(float radius, float size) {
    // The circle lies to the right of the centre, at angle 0, which is where AroundCentre expects
    // its piece.
    return Circle(kCentre + vec2(radius, 0), size);
}

// Lug nuts and a centre cap.
void Hub(IconCanvas& c, float radius, vec4 metal, vec4 cap, int nuts = 5) {
    Shape hub = Circle(kCentre, radius);
    // Wider than the hub by 1.2 and painted first, so a dark edge remains round the face.
    c.Fill(Grow(hub, 1.2f), Shade(metal, -0.5f));
    DrawFace(c, hub, metal, 0.2f);
    // All sizes scale with the hub: at radius 11 the nuts cover radii 5.06 to 8.58, between the
    // cap's edge at 3.3 and the hub's own edge.
    c.Fill(AroundCentre(Dot(radius * 0.62f, radius * 0.16f), nuts), Shade(metal, -0.45f));
    c.Fill(Circle(kCentre, radius * 0.3f), cap);
}

void SteelDisc(IconCanvas& c) {
    Tyre(c);
    Shape disc = Circle(kCentre, kRim);
    c.Fill(disc, Vertical(Hex(0xF4F6FA), Hex(0xC9D1DD), kCentre.y - kRim, kCentre.y + kRim));
    c.Fill(Outline(disc, 2.4f), Hex(0x8D97A8));
    c.Fill(Ring(kCentre, 14.5f, 1.6f), WithAlpha(Hex(0x8D97A8), 0.8f));  // the pressed step
    // Eight holes are 45 degrees apart, so starting at -67.5 leaves a gap, not a hole, straight
    // up.
    Shape holes = AroundCentre(Dot(20.5f, 3.8f), 8, -67.5f);
    c.Fill(holes, palette::ink);
    // Only the part of each hole that its copy 1.8 lower also covers is lightened, which leaves a
    // dark crescent at the top and makes the hole look deep.
    c.Fill(Intersect(holes, Move(holes, {0, 1.8f})), Hex(0x3A4356));
    Hub(c, 11, Hex(0xE6EBF2), palette::steel);
}

void FiveSpoke(IconCanvas& c) {
    Tyre(c);
    c.Fill(Circle(kCentre, kRim), Hex(0x232936));
    vec4 silver = Hex(0xD5DCE6);
    // One spoke is a wedge with its tip at the centre, grown by 2.5 to round its corners. The
    // circle joins the five into one shape, so the border below follows the whole star and not
    // each spoke.
    Shape spokes = Union({AroundCentre(Grow(Polygon({{50, 48}, {73, 42}, {73, 54}}), 2.5f), 5),
                          Circle(kCentre, 11)});
    c.Fill(Grow(spokes, 1.2f), Hex(0x6F7B8E));
    c.Fill(spokes, Linear(palette::white, Hex(0x9AA6B8), {30, 26}, {70, 72}));
    // Painted after the spokes: the band covers radii 24.75 to 28.25 and hides their outer ends.
    c.Fill(Ring(kCentre, kRim - 1.5f, 3.5f),
           Linear(palette::white, Hex(0x8893A6), {30, 20}, {70, 78}));
    Hub(c, 9, silver, palette::blue);
}

void SportSpokes(IconCanvas& c) {
    Tyre(c);
    c.Fill(Circle(kCentre, kRim), Hex(0x161A22));
    vec4 graphite = Hex(0x5B6372);
    Shape spoke = Segment(kCentre, kCentre + vec2(kRim - 2, 0), 3.2f);
    Shape spokes = AroundCentre(spoke, 10);
    c.Fill(Grow(spokes, 0.8f), Hex(0x0E1117));
    // 20 and 76 are the top and bottom of the rim, 48 - 28 and 48 + 28, so they must follow
    // kCentre and kRim.
    c.Fill(spokes, Vertical(Shade(graphite, 0.3f), graphite, 20, 76));
    c.Fill(Ring(kCentre, kRim - 1.5f, 3.5f),
           Vertical(Shade(palette::red, 0.2f), Shade(palette::red, -0.25f), 20, 76));
    Hub(c, 8.5f, graphite, palette::red, 6);
}

void Beadlock(IconCanvas& c) {
    Tyre(c, 12, 9);  // chunky off-road tread
    vec4 bronze = Hex(0xC7862F);
    Shape dish = Circle(kCentre, kRim);
    c.Fill(dish, Vertical(Shade(bronze, 0.2f), Shade(bronze, -0.2f), 20, 76));
    c.Fill(Outline(dish, 2), Shade(bronze, -0.5f));
    c.Fill(Circle(kCentre, 18), Vertical(Shade(bronze, -0.35f), Shade(bronze, -0.1f), 30, 66));
    c.Fill(Ring(kCentre, 23, 6), WithAlpha(Shade(bronze, -0.25f), 0.6f));  // the lock ring
    Shape bolts = AroundCentre(Dot(23, 1.7f), 16);
    // The shadow is the same ring of bolts moved down, and has to come before the bolts to show
    // only below them.
    c.Fill(Move(bolts, {0, 0.8f}), WithAlpha(palette::ink, 0.6f));
    c.Fill(bolts, Hex(0xE6EBF2));
    c.Fill(AroundCentre(Dot(12.5f, 3), 6, -60), Hex(0x2A1A0A));
    Hub(c, 7, palette::steel, palette::slate, 4);
}

void Turbine(IconCanvas& c) {
    Tyre(c);
    c.Fill(Circle(kCentre, kRim), Hex(0x14233A));
    // Blades: thin ellipses tipped off the radius, so the ring of them swirls.
    vec2 mid = kCentre + vec2(15, 0);
    // The blade turns about its own middle, not the wheel's centre, so it tilts in place;
    // AroundCentre then carries that tilt round the ring.
    Shape blade = Rotate(Ellipse(mid, {12, 3.2f}), mid, 38);
    // The clip at radius 26 keeps blade tips under the ring painted below, which starts at 25.4.
    Shape blades = Intersect(AroundCentre(blade, 12), Circle(kCentre, kRim - 2));
    c.Fill(Grow(blades, 0.8f), Hex(0x0A1322));
    c.Fill(blades, Linear(Hex(0xCFF0FF), palette::blue, {28, 24}, {72, 74}));
    c.Fill(Ring(kCentre, kRim - 1.2f, 2.8f),
           Linear(palette::white, Hex(0x7F8CA2), {30, 20}, {70, 78}));
    Hub(c, 7.5f, Hex(0xDDE5EF), palette::sky, 5);
}

void GoldenWheel(IconCanvas& c) {
    Tyre(c);
    vec4 gold = palette::gold;
    c.Fill(Circle(kCentre, kRim), Hex(0x5A3A08));
    // Six split spokes, each a pair.
    Shape pair = Union({Rotate(Segment(kCentre, kCentre + vec2(kRim - 2, 0), 3.6f), kCentre, -6),
                        Rotate(Segment(kCentre, kCentre + vec2(kRim - 2, 0), 3.6f), kCentre, 6)});
    Shape spokes = AroundCentre(pair, 6);
    c.Fill(Grow(spokes, 1), Hex(0x8A5606));
    c.Fill(spokes, Linear(Hex(0xFFF0A8), Hex(0xE09A12), {30, 24}, {70, 74}));
    c.Fill(Ring(kCentre, kRim - 1.5f, 3.5f),
           Linear(Hex(0xFFF6C8), Hex(0xC98210), {30, 20}, {70, 78}));
    // This wheel builds its hub by hand, since Hub would add nuts and a cap where the star goes.
    Shape hub = Circle(kCentre, 9);
    c.Fill(Grow(hub, 1.2f), Hex(0x8A5606));
    DrawFace(c, hub, gold, 0.25f);
    c.Fill(Star(kCentre, 6, 2.6f, 5), Hex(0xFFF8D8));
    // Both sparkles are centred about 50 units from kCentre, beyond the tyre's radius of 40.
    for (auto [centre, size] : {std::pair{vec2(86, 14), 8.0f}, std::pair{vec2(14, 84), 6.0f}})
        DrawSparkle(c, centre, size);
}

}  // namespace

void AddWheelIcons(std::vector<IconRecipe>& out) {
    out.push_back({"wheel_1", 128, 128, {}, SteelDisc});
    out.push_back({"wheel_2", 128, 128, {}, FiveSpoke});
    out.push_back({"wheel_3", 128, 128, {}, SportSpokes});
    out.push_back({"wheel_4", 128, 128, {}, Beadlock});
    out.push_back({"wheel_5", 128, 128, {}, Turbine});
    out.push_back({"wheel_golden", 128, 128, {}, GoldenWheel});
}

}  // namespace engine::icons
