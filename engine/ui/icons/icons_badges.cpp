// Badges laid over cards and catalogue items: "coming soon" (an hourglass on a round badge)
// and the special-item rosette (a star on a serrated rosette with ribbon tails).
#include "engine/ui/icons/icon_recipes.h"
#include "engine/ui/icons/icon_style.h"

namespace engine::icons {

namespace {

using glm::vec2;
using glm::vec4;

void ComingSoon(IconCanvas& c) {
    vec2 centre{50, 48};
    Shape badge = Circle(centre, 40);
    DrawObject(c, badge, palette::blue, {.outline = 3, .gloss = 0});
    c.Fill(Ring(centre, 33, 2.5f), WithAlpha(palette::white, 0.85f));
    // Hour marks round the ring.
    std::vector<Shape> marks;
    for (int i = 0; i < 12; ++i) {
        float angle = 30.0f * static_cast<float>(i);
        marks.push_back(Segment(OnCircle(centre, 36.5f, angle), OnCircle(centre, 38, angle), 1.6f));
    }
    c.Fill(Union(std::move(marks)), WithAlpha(palette::white, 0.6f));
    // The hourglass: two bulbs of glass between end plates, sand running down.
    Shape upper = Grow(Polygon({{38, 30}, {62, 30}, {52, 48}, {48, 48}}), 2);
    Shape lower = Grow(Polygon({{48, 48}, {52, 48}, {62, 66}, {38, 66}}), 2);
    Shape glass = Union({upper, lower});
    c.Fill(Grow(glass, 1.5f), WithAlpha(palette::ink, 0.5f));
    c.Fill(glass, WithAlpha(Hex(0xE8F6FF), 0.95f));
    vec4 sand = palette::gold;
    c.Fill(Intersect(upper, HalfPlane({0, 38}, {0, -1})), sand);
    c.Fill(Segment({50, 46}, {50, 60}, 1.4f), sand);
    c.Fill(Intersect(lower, Grow(Polygon({{40, 66}, {60, 66}, {50, 57}}), 1)), sand);
    for (float y : {27.0f, 69.0f})
        DrawObject(c, RoundedBox({33, y - 3}, {67, y + 3}, 2.5f), palette::wood,
                   {.outline = 1.5f, .shadowAlpha = 0, .gloss = 0.2f});
    c.Fill(Segment({41, 33}, {45, 40}, 1.6f), WithAlpha(palette::white, 0.8f));  // glint
}

void SpecialBadge(IconCanvas& c) {
    vec2 centre{50, 42};
    // Ribbon tails first, behind the rosette, each cut in a V.
    for (float side : {-1.0f, 1.0f}) {
        auto at = [&](float x, float y) { return vec2(50 + side * x, y); };
        Shape tail = Polygon({at(4, 56), at(22, 52), at(26, 90), at(18, 84), at(10, 92)});
        DrawObject(c, tail, Shade(palette::red, side < 0 ? 0 : -0.12f),
                   {.outline = 2, .shadowAlpha = 0.2f, .gloss = 0});
    }
    Shape rosette = Star(centre, 37, 31, 18);
    DrawObject(c, rosette, palette::red, {.outline = 2.5f, .gloss = 0});
    Shape disc = Circle(centre, 25);
    c.Fill(Grow(disc, 2), Shade(palette::gold, -0.45f));
    c.Fill(disc, Vertical(Hex(0xFFE07A), Hex(0xF5A623), centre.y - 25, centre.y + 25));
    c.Fill(Ring(centre, 21, 1.4f), WithAlpha(Hex(0xC9780A), 0.7f));
    Shape star = Grow(Star(centre + vec2(0, 1), 15, 6.5f, 5), 1.5f);
    c.Fill(Move(star, {0, 1.5f}), WithAlpha(Hex(0xB86A00), 0.6f));
    c.Fill(star, Hex(0xFFF8E0));
    c.Fill(Intersect(disc, HalfPlane({0, centre.y - 6}, {0, 1})), WithAlpha(palette::white, 0.22f));
    DrawSparkle(c, {84, 14}, 7);
}

}  // namespace

void AddBadgeIcons(std::vector<IconRecipe>& out) {
    out.push_back({"coming_soon", 128, 128, {}, ComingSoon});
    out.push_back({"special_badge", 128, 128, {}, SpecialBadge});
}

}  // namespace engine::icons
