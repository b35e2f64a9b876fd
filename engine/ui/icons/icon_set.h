// IconSet: the game's icons by name, drawn by our own code. Each icon is rasterised from
// its recipe the first time it is asked for and kept; SCALE multiplies every icon's pixel
// size (2 for a high-density screen), slice borders included.
//
//   engine::IconSet icons;
//   std::string error;
//   const engine::SpriteImage* star = icons.Find("star_filled", &error);
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/icons/sprite_image.h"

namespace engine {

namespace icons {
struct IconRecipe;
}

class IconSet {
  public:
    static constexpr float kMaxScale = 8;
    static constexpr size_t kMaxHelperThreads = 8;

    // A scale outside (0, 8] is refused with an error and 1 is used.
    explicit IconSet(float scale = 1);

    // The icon NAME, or nullptr with an error that lists the names closest to it.
    const SpriteImage* Find(std::string_view name, std::string* error);
    // Draws those of NAMES that are icons not drawn yet, several at once on helper threads,
    // so that Find then has them. Other names are left alone.
    void Rasterise(const std::vector<std::string>& names);
    bool Has(std::string_view name) const;
    std::vector<std::string> Names() const;
    float Scale() const { return _scale; }

  private:
    SpriteImage Draw(const icons::IconRecipe& recipe) const;

    float _scale;
    std::map<std::string, SpriteImage, std::less<>> _images;
};

}  // namespace engine
