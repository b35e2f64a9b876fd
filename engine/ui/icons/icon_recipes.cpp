// The list of all icon recipes, built once.
#include "engine/ui/icons/icon_recipes.h"

namespace engine::icons {

// Builds the recipe list on the first call, with each Add function appending its own group, then
// returns that same vector, so pointers to its recipes stay valid between calls.
const std::vector<IconRecipe>& AllIconRecipes() {
    static const std::vector<IconRecipe> recipes = [] {
        std::vector<IconRecipe> all;
        AddFrameIcons(all);
        AddGlyphIcons(all);
        AddRewardIcons(all);
        AddDrivingIcons(all);
        AddTruckIcons(all);
        AddCargoIcons(all);
        AddSkinIcons(all);
        AddWheelIcons(all);
        AddModeIcons(all);
        AddBadgeIcons(all);
        return all;
    }();
    return recipes;
}

}  // namespace engine::icons
