// The game's built-in sound recipes (button click, rope attach, engine loop, hit, blast,
// cash, success, fail). A designer can replace any of them, or add new ones, through a
// recipe file read by the clip library.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/audio/synth_recipe.h"

namespace engine {

const std::vector<std::pair<std::string, SynthRecipe>>& BuiltInSoundRecipes();

}  // namespace engine
