// The sprite catalogue's source (engine/ui/sprite.h) in every run with a render module: a
// name the catalogue lacks is drawn from the icon set (engine/ui/icons) if it is one of
// the game's icons, else loaded from the PNG file of that name under the assets folder.
// The textures made here live as long as the render module's asset caches.
#pragma once

#include <string_view>

#include "engine/ui/icons/icon_set.h"
#include "engine/ui/sprite.h"

namespace engine {

class RenderAssets;

class IconSpriteSource final : public SpriteSource {
  public:
    explicit IconSpriteSource(RenderAssets& assets) : _assets(assets) {}
    const UiSprite* Provide(SpriteCatalog& catalog, std::string_view name) override;
    void Prepare(const std::vector<std::string>& names) override { _icons.Rasterise(names); }

  private:
    RenderAssets& _assets;
    IconSet _icons;
};

}  // namespace engine
