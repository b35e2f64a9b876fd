// White glyphs that sit on button frames: arrows, play, pause, home, restart, check,
// close, plus, settings gear, sound and haptic switches, shop, garage, video (rewarded
// advert), stopwatch (timers). Each is built from a few chunky shapes with rounded corners.
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/ui/icons/icon_recipes.h"
#include "engine/ui/icons/icon_style.h"

namespace engine::icons {

namespace {

using glm::vec2;
using glm::vec4;

// Merges simple shapes into one silhouette before handing it to DrawGlyph, so overlapping parts
// show no seams, and cuts holes out of that silhouette with Subtract. Coordinates lie in a
// 100-unit square with y growing downward; angles start at the right and run clockwise, so 90 is
// down and 270 is up. The "off" icons paint a second layer, Crossed, which has to follow the glyph
// it strikes out. AddGlyphIcons only lists the draw functions with their names and sizes; no
// drawing happens there.
constexpr vec2 kCentre{50, 50};

// The head's base at x = 50 lies inside the shaft, which runs on to 58, so the joint has no gap.
Shape ArrowRight() {
    Shape shaft = RoundedBox({16, 40}, {58, 60}, 4);
    Shape head = Grow(Polygon({{50, 22}, {80, 50}, {50, 78}}), 4);
    return Union({shaft, head});
}

// Turning about the canvas centre keeps the four directions equal in size and placing.
void Arrow(IconCanvas& c, float degrees) {
    DrawGlyph(c, Rotate(ArrowRight(), kCentre, degrees));
}

// A head for the end of a path at END, pointing along DIRECTION.
Shape ArrowHead(vec2 end, vec2 direction, float length, float halfWidth) {
    // DIRECTION must not be zero, as normalising it would give NaN corners. Its length makes no
    // difference.
    vec2 d = glm::normalize(direction);
    vec2 n(-d.y, d.x);
    // END is the middle of the head's base, not its point. Grow rounds the corners and adds to
    // LENGTH: in Back the point goes from x = 36 to 18, then about 3 further.
    return Grow(Polygon({end + d * length, end + n * halfWidth, end - n * halfWidth}), 3);
}

// The pieces meet because the arc's centre, y = 52, less and plus its radius of 22 gives 30 and
// 74, the heights of the two segments. All three share width 13, so change them together.
void Back(IconCanvas& c) {
    // The return arrow: out to the left at the top, round on the right, back along the
    // bottom.
    Shape body = Union({Segment({40, 30}, {54, 30}, 13), Arc({54, 52}, 22, 13, -90, 90),
                        Segment({54, 74}, {26, 74}, 13)});
    DrawGlyph(c, Union({body, ArrowHead({36, 30}, {-1, 0}, 18, 17)}));
}

// Grow enlarges as well as rounds: the left edge at 34 ends up at 28.
void Play(IconCanvas& c) {
    DrawGlyph(c, Grow(Polygon({{34, 24}, {76, 50}, {34, 76}}), 6));
}

void Pause(IconCanvas& c) {
    DrawGlyph(c, Union({RoundedBox({26, 22}, {44, 78}, 5), RoundedBox({56, 22}, {74, 78}, 5)}));
}

void Stopwatch(IconCanvas& c) {
    const vec2 centre{50, 56};
    Shape face = Ring(centre, 28, 10);
    Shape crown = Union({RoundedBox({43, 12}, {57, 22}, 3), RoundedBox({47, 18}, {53, 30}, 2)});
    Shape hands = Union({Segment(centre, {50, 38}, 8), Segment(centre, {63, 62}, 8)});
    // The pivot is the box's own middle, so the button tilts in place instead of swinging round
    // the dial.
    Shape button = Rotate(RoundedBox({71, 26}, {81, 34}, 3), {76, 30}, 45);
    DrawGlyph(c, Union({face, crown, hands, button}));
}

void Home(IconCanvas& c) {
    Shape roof = Grow(Polygon({{50, 14}, {86, 46}, {14, 46}}), 4);
    Shape body = RoundedBox({24, 42}, {76, 84}, 4);
    // Runs to y = 88, past the walls' 84, so the cut opens the bottom edge and leaves no sill.
    Shape door = RoundedBox({42, 58}, {58, 88}, 3);
    Shape chimney = RoundedBox({66, 18}, {76, 38}, 2);
    DrawGlyph(c, Subtract(Union({roof, body, chimney}), door));
}

void Restart(IconCanvas& c) {
    // Clockwise round the circle, the head closing the gap at the top.
    constexpr float kEnd = 255;
    // Sweeps 270 degrees, from -15 to 255, leaving a quarter turn open for the head.
    Shape loop = Arc({50, 53}, 25, 12, -15, kEnd);
    vec2 end = OnCircle({50, 53}, 25, kEnd);
    // A quarter turn on from the end's own angle gives the tangent there, as a unit vector: at 345
    // degrees it points right and slightly up. Taking both from kEnd keeps the head aligned if the
    // gap changes.
    vec2 along = OnCircle({0, 0}, 1, kEnd + 90);
    DrawGlyph(c, Union({loop, ArrowHead(end, along, 14, 14)}));
}

void Check(IconCanvas& c) {
    DrawGlyph(c, Stroke({{22, 52}, {42, 72}, {78, 30}}, 15));
}

void Close(IconCanvas& c) {
    DrawGlyph(c, Union({Segment({27, 27}, {73, 73}, 15), Segment({73, 27}, {27, 73}, 15)}));
}

void Plus(IconCanvas& c) {
    DrawGlyph(c, Union({Segment({50, 22}, {50, 78}, 15), Segment({22, 50}, {78, 50}, 15)}));
}

// Tooth size is fixed, so RADIUS and TEETH must suit each other: radius 27 has a rim of about 170
// units, or 21 for each of 8 teeth that are 13 wide.
Shape Gear(vec2 centre, float radius, int teeth, float hole) {
    std::vector<Shape> parts{Circle(centre, radius)};
    for (int i = 0; i < teeth; ++i) {
        float angle = 360.0f * static_cast<float>(i) / static_cast<float>(teeth);
        // Built above the centre, then turned into place. It stands 9 units out from the disc and
        // sinks 4 into it, so the flat base leaves no gap against the curved rim.
        Shape tooth =
            RoundedBox(centre + vec2(-6.5f, -radius - 9), centre + vec2(6.5f, -radius + 4), 2.5f);
        parts.push_back(Rotate(tooth, centre, angle));
    }
    // The hole is cut last, from the finished union, and must stay smaller than the disc.
    return Subtract(Union(std::move(parts)), Circle(centre, hole));
}

void Settings(IconCanvas& c) {
    DrawGlyph(c, Gear(kCentre, 27, 8, 11));
}

Shape Speaker() {
    Shape box = RoundedBox({16, 38}, {34, 62}, 3);
    Shape cone = Grow(Polygon({{30, 38}, {50, 20}, {50, 80}, {30, 62}}), 3);
    return Union({box, cone});
}

void SoundOn(IconCanvas& c) {
    // Both arcs are centred on the cone's mouth at x = 50, so the waves spread from it.
    Shape waves = Union({Arc({50, 50}, 14, 7, -45, 45), Arc({50, 50}, 28, 7, -50, 50)});
    DrawGlyph(c, Union({Speaker(), waves}));
}

void Crossed(IconCanvas& c) {
    // The red bar that says "off".
    Shape bar = Segment({18, 82}, {82, 18}, 11);
    // Order matters: the white edge covers the shadow, and the red covers all but a 2.5-unit rim
    // of the white, which parts the bar from the white glyph's shadow and colour behind.
    DrawShadow(c, bar, 2, 2, 0.3f);
    c.Fill(Grow(bar, 2.5f), palette::white);
    c.Fill(bar, Vertical(palette::red, Shade(palette::red, -0.15f), 18, 82));
}

void SoundOff(IconCanvas& c) {
    // Without waves the speaker would sit far left, so it moves from about 13..53 to 21..61.
    DrawGlyph(c, Move(Speaker(), {8, 0}));
    Crossed(c);
}

Shape Phone() {
    Shape body = RoundedBox({34, 16}, {66, 84}, 8);
    Shape screen = RoundedBox({40, 24}, {60, 70}, 3);
    return Union({Subtract(body, screen), Circle({50, 77}, 2.5f)});
}

// Left arcs are centred on 180 degrees and right ones on 0, mirroring each other about the phone.
// The outer pair sweeps 50 degrees, not 60, to offset its larger radius.
void HapticOn(IconCanvas& c) {
    Shape buzz = Union({Arc({50, 50}, 26, 6, 150, 210), Arc({50, 50}, 26, 6, -30, 30),
                        Arc({50, 50}, 38, 6, 155, 205), Arc({50, 50}, 38, 6, -25, 25)});
    DrawGlyph(c, Union({Phone(), buzz}));
}

void HapticOff(IconCanvas& c) {
    DrawGlyph(c, Phone());
    Crossed(c);
}

void Shop(IconCanvas& c) {
    // A shopping bag with two handles.
    Shape bag = Grow(Polygon({{24, 38}, {76, 38}, {80, 84}, {20, 84}}), 3);
    // From 180 to 360 the arc passes over the top, and its ends land on the bag's upper edge.
    Shape handles = Arc({50, 38}, 13, 7, 180, 360);
    Shape tag = Circle({50, 60}, 7);
    DrawGlyph(c, Subtract(Union({bag, handles}), tag));
}

void Garage(IconCanvas& c) {
    Shape roof = Grow(Polygon({{50, 14}, {88, 38}, {88, 42}, {12, 42}, {12, 38}}), 3);
    Shape walls = RoundedBox({16, 38}, {84, 86}, 3);
    Shape opening = RoundedBox({26, 50}, {74, 90}, 2);
    std::vector<Shape> slats;
    for (int i = 0; i < 4; ++i) {
        // Tops fall at 54, 62.5, 71 and 79.5. With slats 5 tall the gaps are 3.5, and the last
        // ends at 84.5, just above the walls' foot at 86.
        float y = 54 + 8.5f * static_cast<float>(i);
        slats.push_back(RoundedBox({30, y}, {70, y + 5}, 1.5f));
    }
    // The slats join after the opening is cut; added earlier, they would be cut away with it.
    DrawGlyph(c, Union({Subtract(Union({roof, walls}), opening), Union(std::move(slats))}));
}

void Video(IconCanvas& c) {
    Shape screen = RoundedBox({12, 24}, {88, 76}, 10);
    Shape play = Grow(Polygon({{42, 38}, {62, 50}, {42, 62}}), 2.5f);
    // The triangle is a hole, so whatever lies behind the icon shows through it.
    DrawGlyph(c, Subtract(screen, play));
}

}  // namespace

// Appends to OUT and leaves existing entries alone. The arrows need lambdas to fix their angle,
// since a recipe's draw function takes only the canvas.
void AddGlyphIcons(std::vector<IconRecipe>& out) {
    out.push_back({"arrow_right", 128, 128, {}, [](IconCanvas& c) { Arrow(c, 0); }});
    out.push_back({"arrow_down", 128, 128, {}, [](IconCanvas& c) { Arrow(c, 90); }});
    out.push_back({"arrow_left", 128, 128, {}, [](IconCanvas& c) { Arrow(c, 180); }});
    out.push_back({"arrow_up", 128, 128, {}, [](IconCanvas& c) { Arrow(c, 270); }});
    out.push_back({"back", 128, 128, {}, Back});
    out.push_back({"play", 128, 128, {}, Play});
    out.push_back({"pause", 128, 128, {}, Pause});
    out.push_back({"home", 128, 128, {}, Home});
    out.push_back({"restart", 128, 128, {}, Restart});
    out.push_back({"check", 128, 128, {}, Check});
    out.push_back({"close", 128, 128, {}, Close});
    out.push_back({"plus", 128, 128, {}, Plus});
    out.push_back({"settings", 128, 128, {}, Settings});
    out.push_back({"sound_on", 128, 128, {}, SoundOn});
    out.push_back({"sound_off", 128, 128, {}, SoundOff});
    out.push_back({"haptic_on", 128, 128, {}, HapticOn});
    out.push_back({"haptic_off", 128, 128, {}, HapticOff});
    out.push_back({"shop", 128, 128, {}, Shop});
    out.push_back({"garage", 128, 128, {}, Garage});
    out.push_back({"video", 128, 128, {}, Video});
    out.push_back({"stopwatch", 128, 128, {}, Stopwatch});
}

}  // namespace engine::icons
