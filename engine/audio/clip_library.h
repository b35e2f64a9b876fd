// ClipLibrary: clips by name, made on first use and kept for the run. A name is either a
// sound recipe ("button_click", built in or from a recipe file) or a WAV file under the
// assets folder ("sounds/horn.wav").
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/synth_recipe.h"

namespace engine {

class ClipLibrary {
  public:
    // Starts with the built-in recipes.
    ClipLibrary(int sampleRate, std::string assetsDir);

    // The clip NAME, or nullptr with a reason that lists close names.
    AudioClipPtr Get(std::string_view name, std::string* error);

    // Adds or replaces a recipe (a clip made from the old one is dropped from the cache;
    // sources already holding it keep it). False with the problems when it is bad.
    bool SetRecipe(const std::string& name, const SynthRecipe& recipe,
                   std::vector<std::string>* problems);
    // Reads {"recipes": {"name": RECIPE, ...}} and adds every recipe in it. On any problem
    // nothing is added and the problems name the file, recipe and field.
    bool LoadRecipeFile(const std::string& path, std::vector<std::string>* problems);

    // Empty when NAME would give a clip (a known recipe, or a WAV file that exists inside
    // the assets folder) or is empty, else the reason with close names; nothing is made
    // or read.
    std::string Problem(std::string_view name) const;

    const SynthRecipe* FindRecipe(std::string_view name) const;
    std::vector<std::string> RecipeNames() const;
    int SampleRate() const { return _sampleRate; }

  private:
    AudioClipPtr LoadFile(std::string_view name, std::string* error);
    std::string UnknownRecipe(std::string_view name) const;

    int _sampleRate;
    std::string _assetsDir;
    std::map<std::string, SynthRecipe, std::less<>> _recipes;
    std::map<std::string, AudioClipPtr, std::less<>> _clips;
};

}  // namespace engine
