// Cargo pictures for mission cards: crate, barrel, container, pipes, logs and generator,
// in a light oblique view (front face, top and right side), the low-poly look of the
// game's 3D cargo.
#include <cmath>

#include "engine/ui/icons/icon_recipes.h"
#include "engine/ui/icons/icon_style.h"

namespace engine::icons {

namespace {

using glm::vec2;
using glm::vec4;

// Paints cargo as flat shapes layered to look solid. Box-like cargo takes its faces from
// ObliqueBox, which slides the front rectangle along a depth vector, and DrawBox colours them
// before details go on top. Pipes and logs share Pyramid, which stacks Cylinder calls, while the
// barrel gets its roundness from ellipses and shading strips. Positions are design units with y
// downwards, and the order of the fills alone decides what is in front.
constexpr vec2 kDepth{14, -10};  // how the back of a box shows, up and to the right

struct BoxFaces {
    Shape front, top, side, whole;
};

// MIN is the top left and MAX the bottom right of the front face. The crate's (16, 34) to (76, 88)
// with depth (14, -10) puts the back's top right corner at (90, 24). WHOLE is the six-cornered
// silhouette, so growing it gives one outline with no lines between the faces. Its corner order
// holds only for a depth that points up and to the right.
BoxFaces ObliqueBox(vec2 min, vec2 max, vec2 depth = kDepth) {
    Shape front = Polygon({min, {max.x, min.y}, max, {min.x, max.y}});
    Shape top = Polygon({min, min + depth, vec2(max.x, min.y) + depth, {max.x, min.y}});
    Shape side = Polygon({{max.x, min.y}, vec2(max.x, min.y) + depth, max + depth, max});
    Shape whole =
        Polygon({min, min + depth, vec2(max.x, min.y) + depth, max + depth, max, {min.x, max.y}});
    return {front, top, side, whole};
}

// Outline and shadow of the whole box, then its three faces lit from the top left.
void DrawBox(IconCanvas& c, const BoxFaces& box, vec4 base) {
    Shape outer = Grow(box.whole, 2.5f);
    DrawShadow(c, outer, 3, 4, 0.28f);
    c.Fill(outer, Shade(base, -0.5f));
    DrawFace(c, box.front, base, 0.08f);
    DrawFace(c, box.top, Shade(base, 0.25f), 0.05f);
    DrawFace(c, box.side, Shade(base, -0.22f), 0.05f);
}

void Crate(IconCanvas& c) {
    vec4 wood = palette::wood;
    vec2 min{16, 34}, max{76, 88};
    BoxFaces box = ObliqueBox(min, max);
    DrawBox(c, box, wood);
    vec4 groove = WithAlpha(Shade(wood, -0.45f), 0.7f);
    // Plank joints fall at y 47.5, 61 and 74.5; the next, 88, would lie on the bottom edge and the
    // limit of max.y - 2 stops it.
    for (float y = min.y + 13.5f; y < max.y - 2; y += 13.5f)
        c.Fill(Segment({min.x, y}, {max.x, y}, 1.2f), groove);
    // The frame and the cross brace.
    Shape frame = Subtract(
        box.front,
        Polygon({min + vec2(7), {max.x - 7, min.y + 7}, max - vec2(7), {min.x + 7, max.y - 7}}));
    Shape brace = Intersect(box.front, Segment(min + vec2(7), max - vec2(7), 8));
    c.Fill(Union({frame, brace}), Shade(wood, 0.12f));
    // Outlining the union rather than each part keeps lines from crossing where the brace runs
    // into the frame.
    c.Fill(Outline(Union({frame, brace}), 1.2f), groove);
    // 3.5 is half the frame's width of 7, so each nail sits in the middle of a frame corner.
    for (vec2 nail : {min + vec2(3.5f), vec2(max.x - 3.5f, min.y + 3.5f), max - vec2(3.5f),
                      vec2(min.x + 3.5f, max.y - 3.5f)})
        c.Fill(Circle(nail, 1.4f), Hex(0x5A3A1A));
    c.Fill(Segment(min + kDepth * 0.5f, vec2(max.x, min.y) + kDepth * 0.5f, 1.2f), groove);
    // The 7 and -5 are half of kDepth written out, so this groove meets the one across the top;
    // change them along with kDepth.
    c.Fill(Segment({max.x + 7, min.y - 5}, {max.x + 7, max.y - 5}, 1.2f), groove);
}

void Barrel(IconCanvas& c) {
    vec4 paint = palette::red;
    float left = 24, right = 76, top = 20, bottom = 86;
    float r = (right - left) / 2;
    // The ellipse reaches below the box, to y 91, and gives the barrel a curved bottom edge.
    Shape body =
        Union({RoundedBox({left, top}, {right, bottom}, 4), Ellipse({50, bottom - 1}, {r, 6})});
    // Gloss is off because the strips below do the shading; they are clipped to the body so they
    // can span the full canvas height.
    DrawObject(c, body, paint, {.outline = 3, .gloss = 0, .lighting = 0.05f});
    // Round shading: lit on the left, dark on the right.
    c.Fill(Intersect(body, RoundedBox({60, 0}, {100, 100}, 0)), WithAlpha(Hex(0x7A1410), 0.25f));
    c.Fill(Intersect(body, RoundedBox({30, 0}, {38, 100}, 0)), WithAlpha(palette::white, 0.22f));
    for (float y : {40.0f, 66.0f}) {
        Shape rib = Intersect(body, Outline(Ellipse({50, y}, {r, 6}), 3.5f));
        // Only the lower half of each ellipse is kept, so the rib curves like the near side of a
        // hoop seen from slightly above.
        c.Fill(Intersect(rib, HalfPlane({0, y}, {0, -1})), Shade(paint, -0.35f));
    }
    Shape lid = Ellipse({50, top + 1}, {r, 7});
    // The gradient runs from y 14 to 28, exactly the lid's own height.
    c.Fill(lid, Vertical(Shade(paint, 0.2f), Shade(paint, -0.1f), top - 6, top + 8));
    c.Fill(Outline(Ellipse({50, top + 1}, {r - 4, 4.5f}), 1.6f),
           WithAlpha(Shade(paint, -0.45f), 0.8f));
    c.Fill(Ellipse({60, top + 1}, {4, 2}), Shade(paint, -0.45f));  // bung
}

void Container(IconCanvas& c) {
    vec4 paint = palette::mint;
    vec2 min{6, 40}, max{74, 82};
    vec2 depth{20, -14};
    // A longer depth than kDepth makes room for the doors on the end; the right edge comes to 74 +
    // 20 = 94.
    BoxFaces box = ObliqueBox(min, max, depth);
    DrawBox(c, box, paint);
    // Corrugation on the long face.
    for (float x = min.x + 6; x < max.x - 3; x += 6)
        c.Fill(Segment({x, min.y + 3}, {x, max.y - 3}, 1.6f),
               WithAlpha(Shade(paint, -0.35f), 0.6f));
    // Doors on the end: two leaves with locking bars.
    vec2 a{max.x, min.y}, b = max;
    for (float t : {0.35f, 0.75f}) {
        // T is the fraction of the way back along the end face: 0.35 puts the top of the bar's
        // line at (81, 35.1) before the inset of 4.
        vec2 p = a + depth * t, q = b + depth * t;
        c.Fill(Segment(p + vec2(0, 4), q - vec2(0, 4), 1.6f), WithAlpha(palette::ink, 0.5f));
    }
    vec2 middleTop = a + depth * 0.5f, middleBottom = b + depth * 0.5f;
    c.Fill(Segment(middleTop, middleBottom, 1.4f), WithAlpha(palette::ink, 0.6f));
    c.Fill(Outline(box.front, 2), WithAlpha(Shade(paint, -0.45f), 0.9f));  // frame rails
}

// A round end with its body running back along DEPTH, for pipes and logs.
void Cylinder(IconCanvas& c, vec2 centre, float radius, vec2 depth, vec4 body, vec4 face,
              bool hollow) {
    // Two discs joined by a stroke as wide as they are form the silhouette of the whole cylinder.
    Shape length = Union({Circle(centre, radius), Circle(centre + depth, radius),
                          Segment(centre, centre + depth, radius * 2)});
    c.Fill(Grow(length, 2.2f), Shade(body, -0.5f));
    // The light runs from the top of the far end to the bottom of the near one, so the gradient
    // follows the slant of the body.
    c.Fill(length, Linear(Shade(body, 0.15f), Shade(body, -0.2f), centre + depth - vec2(0, radius),
                          centre + vec2(0, radius)));
    Shape end = Circle(centre, radius);
    // The end gets its own dark edge over the finished body, which separates the two where their
    // colours are close.
    c.Fill(Grow(end, 1.2f), Shade(body, -0.5f));
    c.Fill(end,
           Vertical(Shade(face, 0.1f), Shade(face, -0.1f), centre.y - radius, centre.y + radius));
    if (hollow) {
        c.Fill(Circle(centre, radius * 0.62f), Shade(body, -0.6f));
        // Overlapping the hole with a copy moved down and left lightens most of it and leaves a
        // dark crescent at the upper right, which reads as depth.
        c.Fill(Intersect(Circle(centre, radius * 0.62f),
                         Move(Circle(centre, radius * 0.62f), {-3, 3})),
               Shade(body, -0.35f));
    } else {
        for (float k : {0.7f, 0.42f})
            c.Fill(Outline(Circle(centre, radius * k), 1.2f), WithAlpha(Shade(face, -0.35f), 0.8f));
        c.Fill(Circle(centre, 1.5f), Shade(face, -0.4f));
    }
}

void Pyramid(IconCanvas& c, float radius, vec4 body, vec4 face, bool hollow) {
    vec2 depth{16, -12};
    // Neighbours in a row are 3 units apart: radius 12 gives a step of 27.
    float step = radius * 2 + 3;
    float baseY = 86 - radius;
    // Back rows first so the front ends overlap them.
    DrawShadow(c, RoundedBox({10, baseY - radius}, {92, baseY + radius}, radius), 3, 5, 0.28f);
    // Row 0 is the bottom one with three cylinders, and the top row is painted first. For radius
    // 12 the centres lie at y 74, 50.78 and 27.56.
    for (int row = 2; row >= 0; --row) {
        int count = 3 - row;
        float y = baseY - static_cast<float>(row) * (step * 0.86f);
        // Centres the row, then shifts it left by half the depth, since the bodies run back to the
        // right. With radius 12 the bottom row starts at x 15 and the top cylinder sits at 42.
        float x0 = 50 - depth.x * 0.5f - (static_cast<float>(count - 1) * step) / 2;
        for (int i = 0; i < count; ++i)
            Cylinder(c, {x0 + static_cast<float>(i) * step, y}, radius, depth, body, face, hollow);
    }
}

void Pipes(IconCanvas& c) {
    Pyramid(c, 12, palette::steel, Hex(0xC3CCD9), true);
}

void Logs(IconCanvas& c) {
    Pyramid(c, 12, Hex(0x8A5A2E), Hex(0xF0C98E), false);
}

void Generator(IconCanvas& c) {
    vec4 paint = palette::gold;
    // Skid, body, exhaust, then the panel and vents on the front.
    DrawObject(c, RoundedBox({10, 78}, {82, 86}, 2), palette::slate,
               {.outline = 2, .shadowAlpha = 0.3f, .gloss = 0});
    vec2 min{14, 38}, max{74, 80};
    BoxFaces box = ObliqueBox(min, max);
    DrawBox(c, box, paint);
    // Painted after the box so that the pipe's foot, at y 34, stands on the top face, which spans
    // y 28 to 38.
    DrawObject(c, Union({RoundedBox({64, 14}, {70, 34}, 2), RoundedBox({64, 12}, {76, 17}, 2)}),
               palette::steel, {.outline = 1.8f, .shadowAlpha = 0, .gloss = 0});
    Shape panel = RoundedBox({20, 44}, {42, 62}, 3);
    c.Fill(Grow(panel, 1.2f), Shade(paint, -0.5f));
    c.Fill(panel, Hex(0x2E3748));
    c.Fill(Circle({27, 51}, 3), palette::green);
    c.Fill(Circle({35, 51}, 3), palette::red);
    c.Fill(RoundedBox({24, 56}, {38, 59}, 1), WithAlpha(palette::white, 0.5f));
    // Gives five vents, at y 46 to 70 in steps of 6.
    for (float y = 46; y < 76; y += 6)
        c.Fill(RoundedBox({48, y}, {68, y + 3}, 1.5f), Shade(paint, -0.45f));
    c.Fill(RoundedBox({20, 66}, {42, 74}, 2), WithAlpha(Shade(paint, -0.3f), 0.8f));
    // A lightning mark on the side.
    vec2 s = vec2(max.x, min.y) + kDepth * 0.5f + vec2(0, 12);
    // S is halfway across the side face, at (81, 45), so the mark moves with the box.
    c.Fill(Polygon({s + vec2(1, -4), s + vec2(-2, 5), s + vec2(1, 5), s + vec2(-1, 13),
                    s + vec2(4, 2), s + vec2(1, 2), s + vec2(3, -4)}),
           palette::ink);
}

}  // namespace

// Names must be unique across all groups, because look-up takes the first match in the list.
void AddCargoIcons(std::vector<IconRecipe>& out) {
    out.push_back({"cargo_crate", 128, 128, {}, Crate});
    out.push_back({"cargo_barrel", 128, 128, {}, Barrel});
    out.push_back({"cargo_container", 128, 128, {}, Container});
    out.push_back({"cargo_pipes", 128, 128, {}, Pipes});
    out.push_back({"cargo_logs", 128, 128, {}, Logs});
    out.push_back({"cargo_generator", 128, 128, {}, Generator});
}

}  // namespace engine::icons
