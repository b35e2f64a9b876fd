// Icon recipes: each icon is a named drawing function over an IconCanvas, with its size
// and (for frames) slice borders. Sizes are pixels at scale 1; design units are
// height / 100, so a 128-pixel icon is 100 units tall.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/icons/icon_canvas.h"
#include "engine/ui/icons/sprite_image.h"

namespace engine::icons {

struct IconRecipe {
    std::string name;
    int width = 128;
    int height = 128;
    SliceBorders border;  // pixels at scale 1
    void (*draw)(IconCanvas& canvas) = nullptr;
};

// Every icon, grouped by the file that draws it.
const std::vector<IconRecipe>& AllIconRecipes();

void AddFrameIcons(std::vector<IconRecipe>& out);    // buttons, panels, bars
void AddGlyphIcons(std::vector<IconRecipe>& out);    // arrows, play, home, settings...
void AddRewardIcons(std::vector<IconRecipe>& out);   // stars, coins, cash, heart, lock
void AddDrivingIcons(std::vector<IconRecipe>& out);  // wheel, pedals, gear lever, hook
void AddTruckIcons(std::vector<IconRecipe>& out);    // truck_1 .. truck_5
void AddCargoIcons(std::vector<IconRecipe>& out);    // crate, barrel, container...
void AddSkinIcons(std::vector<IconRecipe>& out);     // skin_1 .. skin_5, skin_golden
void AddWheelIcons(std::vector<IconRecipe>& out);    // wheel_1 .. wheel_5, wheel_golden
void AddModeIcons(std::vector<IconRecipe>& out);     // mode_classic, mode_bonus, mode_race...
void AddBadgeIcons(std::vector<IconRecipe>& out);    // coming_soon, special_badge

}  // namespace engine::icons
