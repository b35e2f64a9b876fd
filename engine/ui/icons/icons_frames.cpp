// Frames the UI stretches: buttons in the palette's colours (a face over a darker lip, so
// they read as pressable), panels, and the track and fill of progress bars. Slice borders
// cover the rounded corners, the outline and the lip.
#include "engine/ui/icons/icon_recipes.h"
#include "engine/ui/icons/icon_style.h"

namespace engine::icons {

namespace {

using glm::vec2;
using glm::vec4;

void Button(IconCanvas& c, vec4 base) {
    // Units: 100 tall; the face sits on a lip 8 units deep.
    Shape face = RoundedBox({7, 6}, {93, 84}, 22);
    Shape lip = RoundedBox({7, 12}, {93, 92}, 22);
    Shape whole = Union({face, lip});
    DrawShadow(c, Grow(whole, 2.5f), 2.5f, 4, 0.3f);
    c.Fill(Grow(whole, 2.5f), Shade(base, -0.55f));
    c.Fill(lip, Shade(base, -0.3f));
    DrawFace(c, face, base, 0.16f);
    Shape gloss = Intersect(RoundedBox({12, 10}, {88, 80}, 18), HalfPlane({0, 40}, {0, 1}));
    c.Fill(gloss, WithAlpha(palette::white, 0.18f));
    c.Fill(Outline(RoundedBox({10, 9}, {90, 81}, 19), 1.2f), WithAlpha(palette::white, 0.25f));
}

constexpr SliceBorders kButtonBorder{38, 42, 38, 36};

IconRecipe ButtonRecipe(const char* name, void (*draw)(IconCanvas&)) {
    return IconRecipe{name, 120, 120, kButtonBorder, draw};
}

void Panel(IconCanvas& c) {
    Shape panel = RoundedBox({6, 5}, {94, 92}, 20);
    DrawShadow(c, panel, 3, 6, 0.3f);
    c.Fill(Grow(panel, 1.5f), Hex(0xB9C4D6));
    c.Fill(panel, Vertical(palette::white, Hex(0xF1F4F9), 5, 92));
    c.Fill(Outline(RoundedBox({11, 10}, {89, 87}, 15), 1.0f), WithAlpha(Hex(0xC9D3E3), 0.8f));
}

void PanelDark(IconCanvas& c) {
    Shape panel = RoundedBox({6, 5}, {94, 92}, 20);
    DrawShadow(c, panel, 3, 6, 0.25f);
    c.Fill(Grow(panel, 1.5f), WithAlpha(palette::ink, 0.85f));
    c.Fill(panel,
           Vertical(WithAlpha(Hex(0x2C3A57), 0.82f), WithAlpha(Hex(0x1F2A44), 0.86f), 5, 92));
    c.Fill(Outline(RoundedBox({10, 9}, {90, 88}, 16), 1.0f), WithAlpha(palette::white, 0.12f));
}

// Bars are 96 x 40 pixels: design units are 0.4 pixels here, so shapes are drawn larger.
void BarTrack(IconCanvas& c) {
    float w = c.Width();
    Shape pill = RoundedBox({6, 8}, {w - 6, 92}, 42);
    c.Fill(Grow(pill, 4), WithAlpha(palette::ink, 0.9f));
    c.Fill(pill, Vertical(Hex(0x2A3550), Hex(0x3A4766), 8, 92));
    c.Fill(Intersect(pill, HalfPlane({0, 30}, {0, 1})), WithAlpha(palette::ink, 0.35f));
}

void BarFill(IconCanvas& c) {
    // White, so the UI can tint it any colour.
    float w = c.Width();
    Shape pill = RoundedBox({6, 8}, {w - 6, 92}, 42);
    c.Fill(pill, Vertical(palette::white, Hex(0xC9CED8), 8, 92));
    c.Fill(Intersect(RoundedBox({22, 18}, {w - 22, 50}, 16), HalfPlane({0, 50}, {0, 1})),
           WithAlpha(palette::white, 0.7f));
}

}  // namespace

void AddFrameIcons(std::vector<IconRecipe>& out) {
    out.push_back(ButtonRecipe("button_blue", [](IconCanvas& c) { Button(c, palette::blue); }));
    out.push_back(ButtonRecipe("button_green", [](IconCanvas& c) { Button(c, palette::green); }));
    out.push_back(ButtonRecipe("button_orange", [](IconCanvas& c) { Button(c, palette::orange); }));
    out.push_back(ButtonRecipe("button_red", [](IconCanvas& c) { Button(c, palette::red); }));
    out.push_back(ButtonRecipe("button_yellow", [](IconCanvas& c) { Button(c, palette::gold); }));
    out.push_back(ButtonRecipe("button_purple", [](IconCanvas& c) { Button(c, palette::purple); }));
    out.push_back(ButtonRecipe("button_grey", [](IconCanvas& c) { Button(c, palette::steel); }));
    out.push_back(IconRecipe{"panel", 120, 120, {36, 36, 36, 34}, Panel});
    out.push_back(IconRecipe{"panel_dark", 120, 120, {36, 36, 36, 34}, PanelDark});
    out.push_back(IconRecipe{"bar_track", 96, 40, {20, 19, 20, 19}, BarTrack});
    out.push_back(IconRecipe{"bar_fill", 96, 40, {20, 19, 20, 19}, BarFill});
}

}  // namespace engine::icons
