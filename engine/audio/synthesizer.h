// Turns a SynthRecipe into an AudioClip: each layer is rendered (oscillator or noise,
// pitch sweep, vibrato, tremolo, filters, envelope), the layers are summed and the mix is
// scaled to the recipe's peak. Runs once per clip at load, never per frame.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/synth_recipe.h"

namespace engine {

// False, with the problems listed, when the recipe is bad or comes out silent.
bool Synthesize(const std::string& name, const SynthRecipe& recipe, int sampleRate, AudioClip* out,
                std::vector<std::string>* problems);

}  // namespace engine
