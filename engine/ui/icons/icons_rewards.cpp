// Rewards and status: stars (faceted, low-poly), the empty star slot, coin, cash stack,
// heart, lock, and the plain ring and circle the UI tints.
#include <cmath>

#include "engine/ui/icons/icon_recipes.h"
#include "engine/ui/icons/icon_style.h"

namespace engine::icons {

namespace {

using glm::vec2;
using glm::vec4;

// Paints each picture in layers from back to front, so the order of calls within a draw function
// decides what stays visible. DrawObject lays down the main bodies, and plain fills then add
// shading, marks and highlights, often clipped with Intersect to stay inside a body. Shapes used
// more than once, such as the star, come from helpers so that their edges agree. AddRewardIcons
// registers the draw functions by name and draws nothing itself.
constexpr vec2 kCentre{50, 50};

// Shared by the filled and empty stars so that their outlines match exactly. The centre sits at y
// = 53 because a five-pointed star reaches 40 up but only about 32 down; this puts its extent
// close to the middle.
Shape StarShape() {
    return Grow(Star({50, 53}, 40, 17, 5), 3.5f);
}

void StarFilled(IconCanvas& c) {
    Shape star = StarShape();
    DrawObject(c, star, palette::gold, {.outline = 3.5f, .gloss = 0});
    // Facets: each point has a lit and a shaded half, the low-poly look.
    vec2 centre{50, 53};
    for (int i = 0; i < 5; ++i) {
        float tip = -90.0f + 72.0f * static_cast<float>(i);
        // Radii 48 and 24 overshoot the star's tips and notches on purpose; Intersect below trims
        // the facets to the rounded edge.
        vec2 outer = OnCircle(centre, 48, tip);
        vec2 innerLeft = OnCircle(centre, 24, tip - 36);
        vec2 innerRight = OnCircle(centre, 24, tip + 36);
        // Tips run clockwise from the top, so 0 is the top and 4, at 198 degrees, the upper left.
        // These two get stronger white and weaker brown, as if lit from that side.
        bool lit = i == 0 || i == 4;
        c.Fill(Intersect(star, Polygon({centre, innerLeft, outer})),
               WithAlpha(palette::white, lit ? 0.28f : 0.12f));
        c.Fill(Intersect(star, Polygon({centre, outer, innerRight})),
               WithAlpha(Hex(0xC76A00), lit ? 0.12f : 0.25f));
    }
}

void StarEmpty(IconCanvas& c) {
    Shape star = StarShape();
    c.Fill(Grow(star, 3.5f), WithAlpha(palette::ink, 0.55f));
    c.Fill(star, Vertical(Hex(0x3A4868), Hex(0x56668A), 10, 95));
    // Taking away a copy moved down by 3 leaves thin slivers under the upper edges, which makes
    // the slot look sunken.
    c.Fill(Subtract(star, Move(star, {0, 3})), WithAlpha(palette::ink, 0.45f));  // inner shadow
}

void Coin(IconCanvas& c) {
    Shape rim = Circle(kCentre, 40);
    DrawObject(c, rim, Hex(0xF5A623), {.outline = 3, .gloss = 0});
    // One unit above the rim's centre, so more rim shows below (10 units) than above (8), giving
    // the coin thickness.
    Shape face = Circle({50, 49}, 31);
    // The gradient's ends, 18 and 80, are the face's top and bottom: 49 less and plus 31. Move
    // them with the face.
    c.Fill(face, Vertical(Hex(0xFFE07A), Hex(0xFFC12E), 18, 80));
    c.Fill(Outline(Circle({50, 49}, 31), 2), WithAlpha(Hex(0xC9780A), 0.6f));
    Shape dollar = Dollar({50, 49}, 13, 5.5f);
    // The darker copy goes first, so only its lower edge shows beneath the sign.
    c.Fill(Move(dollar, {0, 1.5f}), WithAlpha(Hex(0xB86A00), 0.7f));
    c.Fill(dollar, Hex(0xFFF3C4));
    c.Fill(Intersect(Circle({50, 49}, 29), HalfPlane({0, 34}, {0, 1})),
           WithAlpha(palette::white, 0.25f));
}

Shape Bill(vec2 min, vec2 max) {
    return RoundedBox(min, max, 4);
}

void CashStack(IconCanvas& c) {
    vec4 green = palette::cash;
    // Three bills, the back ones offset up and right.
    for (int i = 2; i >= 0; --i) {
        vec2 offset{static_cast<float>(i) * 4.0f, static_cast<float>(i) * -7.0f};
        Shape bill = Bill(vec2(12, 38) + offset, vec2(84, 80) + offset);
        DrawObject(c, bill, Shade(green, -0.06f * static_cast<float>(i)),
                   {.outline = 2.5f, .shadowAlpha = i == 0 ? 0.28f : 0.0f, .gloss = 0});
    }
    // Must match the bill drawn at offset zero above, as the band and sheen are clipped to it.
    Shape front = Bill({12, 38}, {84, 80});
    c.Fill(Outline(RoundedBox({17, 43}, {79, 75}, 2.5f), 1.5f), WithAlpha(Hex(0x2E8A40), 0.8f));
    c.Fill(Circle({48, 59}, 10), Hex(0x8EE09A));
    c.Fill(Dollar({48, 59}, 5, 2.4f), Hex(0x2E8A40));
    c.Fill(Circle({26, 59}, 3), WithAlpha(Hex(0x2E8A40), 0.7f));
    c.Fill(Circle({70, 59}, 3), WithAlpha(Hex(0x2E8A40), 0.7f));
    // The paper band round the middle.
    Shape band = Intersect(Grow(front, 2.5f), RoundedBox({40, 20}, {56, 96}, 1));
    c.Fill(band, Vertical(Hex(0xFFF1C9), Hex(0xF2D38A), 38, 80));
    c.Fill(Outline(band, 1.2f), WithAlpha(Hex(0xB88A2E), 0.8f));
    // Painted after the band so that the sheen crosses paper and bills alike.
    c.Fill(Intersect(front, HalfPlane({0, 50}, {0, 1})), WithAlpha(palette::white, 0.12f));
}

Shape HeartShape() {
    Shape left = Circle({35, 38}, 20);
    Shape right = Circle({65, 38}, 20);
    // The side corners lie just inside the lobes, about 19 from centres of radius 20, so the sides
    // run on without a step. The top corner at y = 30 stays below the cleft, near 25, and so does
    // not fill it.
    Shape point = Polygon({{17.5f, 46}, {50, 84}, {82.5f, 46}, {50, 30}});
    return Grow(Union({left, right, point}), 1);
}

void Heart(IconCanvas& c) {
    Shape heart = HeartShape();
    DrawObject(c, heart, palette::red, {.outline = 3.5f, .gloss = 0});
    // Darkens the right side only, with corners far outside the heart that the clip removes.
    c.Fill(Intersect(heart, Polygon({{50, 30}, {50, 88}, {100, 40}, {100, 10}})),
           WithAlpha(Hex(0x9E1B1B), 0.18f));
    c.Fill(Rotate(Ellipse({33, 34}, {9, 5.5f}), {33, 34}, -35), WithAlpha(palette::white, 0.55f));
}

void Lock(IconCanvas& c) {
    Shape shackle = Arc({50, 42}, 19, 9, 180, 360);
    // The legs carry on from the arc's ends at x = 31 and 69 with the same width, and run to y =
    // 52, behind the body's top at 46. The body must therefore be drawn after the loop.
    Shape legs = Union({Segment({31, 42}, {31, 52}, 9), Segment({69, 42}, {69, 52}, 9)});
    Shape loop = Union({shackle, legs});
    DrawObject(c, loop, palette::steel, {.outline = 2.5f, .gloss = 0});
    Shape body = RoundedBox({20, 46}, {80, 90}, 9);
    DrawObject(c, body, palette::gold, {.outline = 3, .lip = 5});
    Shape keyhole =
        Union({Circle({50, 63}, 6.5f), Polygon({{46, 64}, {54, 64}, {56.5f, 79}, {43.5f, 79}})});
    // The pale copy peeks out 1.5 units below the keyhole, like light on its lower lip.
    c.Fill(Move(keyhole, {0, 1.5f}), WithAlpha(palette::white, 0.35f));
    c.Fill(keyhole, Hex(0x7A4A06));
}

// Plain white without outline or shadow, because a tint would colour those as well.
void PlainCircle(IconCanvas& c) {
    c.Fill(Circle(kCentre, 46), palette::white);
}

void PlainRing(IconCanvas& c) {
    c.Fill(Ring(kCentre, 41, 10), palette::white);
}

void JoystickBase(IconCanvas& c) {
    c.Fill(Circle(kCentre, 46), WithAlpha(palette::ink, 0.35f));
    c.Fill(Ring(kCentre, 44, 3.5f), WithAlpha(palette::white, 0.7f));
    for (int i = 0; i < 4; ++i) {
        // Gives up, right, down and left in turn.
        float a = -90.0f + 90.0f * static_cast<float>(i);
        vec2 tip = OnCircle(kCentre, 37, a);
        // Nine degrees either side at radius 30 makes a base about 9 units wide, with the tip 7
        // units further out.
        vec2 l = OnCircle(kCentre, 30, a - 9), r = OnCircle(kCentre, 30, a + 9);
        c.Fill(Grow(Polygon({tip, r, l}), 1), WithAlpha(palette::white, 0.75f));
    }
}

void JoystickKnob(IconCanvas& c) {
    Shape knob = Circle(kCentre, 38);
    DrawObject(c, knob, palette::white, {.outline = 2.5f, .shadowDrop = 4, .gloss = 0});
    // Grey at the top and white below, the reverse of a raised surface lit from above, so the
    // middle looks dished.
    c.Fill(Circle({50, 50}, 24), Vertical(Hex(0xDCE3EE), palette::white, 26, 74));
    c.Fill(Ellipse({40, 32}, {10, 6}), WithAlpha(palette::white, 0.9f));
}

}  // namespace

// Appends to OUT in this order and keeps what is already there.
void AddRewardIcons(std::vector<IconRecipe>& out) {
    out.push_back({"star_filled", 128, 128, {}, StarFilled});
    out.push_back({"star_empty", 128, 128, {}, StarEmpty});
    out.push_back({"coin", 128, 128, {}, Coin});
    out.push_back({"cash_stack", 128, 128, {}, CashStack});
    out.push_back({"heart", 128, 128, {}, Heart});
    out.push_back({"lock", 128, 128, {}, Lock});
    out.push_back({"circle", 128, 128, {}, PlainCircle});
    out.push_back({"ring", 128, 128, {}, PlainRing});
    out.push_back({"joystick_base", 128, 128, {}, JoystickBase});
    out.push_back({"joystick_knob", 128, 128, {}, JoystickKnob});
}

}  // namespace engine::icons
