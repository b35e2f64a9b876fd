// Truck skins for the customisation catalogue: one truck cab, side on and facing right,
// in each paint job: factory orange, racing stripes, camouflage, flames, hazard stripes
// and the golden skin. Only the paint changes, so the pictures compare like swatches.
#include <utility>

#include "engine/ui/icons/icon_recipes.h"
#include "engine/ui/icons/icon_style.h"

namespace engine::icons {

namespace {

using glm::vec2;
using glm::vec4;

constexpr float kGround = 90;

Shape CabBody() {
    return Grow(Polygon({{16, 22}, {54, 22}, {70, 46}, {86, 50}, {86, 74}, {16, 74}}), 3);
}

void Wheel(IconCanvas& c, float x) {
    constexpr float kRadius = 12;
    vec2 centre{x, kGround - kRadius};
    DrawObject(c, Circle(centre, kRadius), palette::rubber,
               {.outline = 2, .shadowDrop = 1.5f, .shadowAlpha = 0.2f, .gloss = 0});
    c.Fill(Circle(centre, kRadius * 0.52f),
           Vertical(Hex(0xE3E8F0), palette::steel, centre.y - 6, centre.y + 6));
    c.Fill(Circle(centre, kRadius * 0.2f), palette::slate);
}

// The cab with PAINT laid over its face by PATTERN (drawn clipped to the body), then the
// glass, lights and wheels that every skin shares.
void Cab(IconCanvas& c, vec4 base, void (*pattern)(IconCanvas&, const Shape& body)) {
    Shape body = CabBody();
    DrawObject(c, RoundedBox({12, 70}, {90, 78}, 3), palette::slate,
               {.outline = 2, .shadowAlpha = 0.22f, .gloss = 0});  // chassis
    DrawObject(c, body, base, {.outline = 2.5f, .gloss = 0});
    if (pattern != nullptr)
        pattern(c, body);
    // Gloss over the paint, as the other objects have.
    c.Fill(Intersect(Grow(body, -2), HalfPlane({0, 38}, {0, 1})), WithAlpha(palette::white, 0.16f));
    Shape glass = Grow(Polygon({{42, 28}, {53, 28}, {64, 44}, {42, 44}}), 1.5f);
    c.Fill(Grow(glass, 1.5f), WithAlpha(palette::ink, 0.55f));
    c.Fill(glass, Vertical(Hex(0xBFE8FF), Hex(0x6CB8E8), 26, 46));
    c.Fill(Intersect(glass, Polygon({{46, 24}, {51, 24}, {45, 48}, {40, 48}})),
           WithAlpha(palette::white, 0.45f));
    c.Fill(RoundedBox({22, 28}, {36, 44}, 2.5f), WithAlpha(palette::ink, 0.22f));  // sleeper
    c.Fill(RoundedBox({84, 54}, {89, 60}, 1.5f), Hex(0xFFF4B8));                   // headlight
    c.Fill(RoundedBox({50, 52}, {57, 54.5f}, 1), WithAlpha(palette::ink, 0.45f));  // handle
    Wheel(c, 32);
    Wheel(c, 70);
}

void Factory(IconCanvas& c) {
    Cab(c, palette::orange, [](IconCanvas& c, const Shape& body) {
        c.Fill(Intersect(body, RoundedBox({0, 58}, {100, 61}, 0)),
               WithAlpha(Shade(palette::orange, -0.4f), 0.6f));
    });
}

void RacingStripes(IconCanvas& c) {
    Cab(c, palette::blue, [](IconCanvas& c, const Shape& body) {
        for (float y : {50.0f, 60.0f}) {
            Shape stripe = Intersect(body, Polygon({{0, y}, {100, y - 6}, {100, y}, {0, y + 6}}));
            c.Fill(Grow(stripe, 0.8f), WithAlpha(Shade(palette::blue, -0.5f), 0.7f));
            c.Fill(stripe, palette::white);
        }
    });
}

void Camouflage(IconCanvas& c) {
    Cab(c, Hex(0x6F8F3A), [](IconCanvas& c, const Shape& body) {
        struct Blob {
            vec2 centre, radii;
            float turn;
            uint32_t colour;
        };
        const Blob blobs[] = {
            {{24, 30}, {10, 6}, 20, 0x3F5A24}, {{44, 62}, {12, 6}, -15, 0x3F5A24},
            {{76, 60}, {9, 5}, 30, 0x3F5A24},  {{34, 50}, {8, 5}, -30, 0xB59A5E},
            {{62, 66}, {7, 4}, 10, 0xB59A5E},  {{56, 36}, {7, 4}, 40, 0xB59A5E},
            {{20, 64}, {7, 5}, 0, 0x2A3A1C},   {{70, 50}, {6, 3.5f}, -20, 0x2A3A1C},
            {{40, 26}, {6, 3}, 10, 0x2A3A1C},
        };
        for (const Blob& b : blobs)
            c.Fill(Intersect(body, Rotate(Ellipse(b.centre, b.radii), b.centre, b.turn)),
                   Hex(b.colour));
    });
}

void Flames(IconCanvas& c) {
    Cab(c, palette::purple, [](IconCanvas& c, const Shape& body) {
        // Tongues licking back from the nose, yellow cores in orange.
        auto tongues = [](float grow) {
            std::vector<Shape> parts;
            const float tips[][2] = {{20, 48}, {30, 60}, {24, 70}, {38, 52}};
            for (const auto& tip : tips)
                parts.push_back(Grow(Polygon({{90, 56}, {90, 72}, {tip[0], tip[1]}}), grow));
            return Union(std::move(parts));
        };
        c.Fill(Intersect(body, tongues(2.5f)), palette::red);
        c.Fill(Intersect(body, tongues(0.5f)), palette::orange);
        c.Fill(Intersect(body, Move(tongues(-1.5f), {6, 2})), palette::gold);
    });
}

void Hazard(IconCanvas& c) {
    Cab(c, palette::gold, [](IconCanvas& c, const Shape& body) {
        // Black diagonal bands on the lower half only, as on a works vehicle.
        std::vector<Shape> bands;
        for (float x = -10; x < 100; x += 14)
            bands.push_back(Polygon({{x, 74}, {x + 7, 74}, {x + 19, 52}, {x + 12, 52}}));
        Shape lower = Intersect(body, RoundedBox({0, 52}, {100, 80}, 0));
        c.Fill(Intersect(lower, Union(std::move(bands))), Hex(0x26262B));
        c.Fill(Intersect(body, RoundedBox({0, 50}, {100, 52.5f}, 0)), Hex(0x26262B));
    });
}

void Golden(IconCanvas& c) {
    Cab(c, Hex(0xF2B51F), [](IconCanvas& c, const Shape& body) {
        // Metal: a deep shade low down, bright diagonal bands where it catches the light.
        c.Fill(Intersect(body, HalfPlane({0, 58}, {0, -1})), WithAlpha(Hex(0xA8650A), 0.35f));
        for (float x : {26.0f, 60.0f})
            c.Fill(Intersect(body, Polygon({{x, 18}, {x + 9, 18}, {x - 6, 80}, {x - 15, 80}})),
                   WithAlpha(Hex(0xFFF2B0), 0.55f));
    });
    for (auto [centre, size] : {std::pair{vec2(84, 20), 9.0f}, std::pair{vec2(12, 14), 6.0f},
                                std::pair{vec2(90, 40), 4.5f}})
        DrawSparkle(c, centre, size);
}

}  // namespace

void AddSkinIcons(std::vector<IconRecipe>& out) {
    out.push_back({"skin_1", 128, 128, {}, Factory});
    out.push_back({"skin_2", 128, 128, {}, RacingStripes});
    out.push_back({"skin_3", 128, 128, {}, Camouflage});
    out.push_back({"skin_4", 128, 128, {}, Flames});
    out.push_back({"skin_5", 128, 128, {}, Hazard});
    out.push_back({"skin_golden", 128, 128, {}, Golden});
}

}  // namespace engine::icons
