// The render module's asset caches: textures by file, sprites by name (registered by code
// or loaded from PNG files) and named material assets. Everything loads once and is
// shared. Problems are logged once per name and a visible stand-in (the magenta checker)
// is returned, so a missing asset shows on screen and never stops the game.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/material_ref.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace engine {

class Resources;

class RenderAssets {
  public:
    explicit RenderAssets(std::string assetsDir);

    // The texture in PATH (relative to the assets folder, or absolute).
    std::shared_ptr<Texture> GetTexture(std::string_view path,
                                        TextureWrap wrap = TextureWrap::Clamp);
    // Makes a sprite known by NAME (icons drawn by code). Replaces an earlier one.
    void RegisterSprite(std::string name, std::shared_ptr<Sprite> sprite);
    bool HasSprite(std::string_view name) const;
    // A registered sprite, else the PNG file NAME (".png" optional) as one whole sprite.
    std::shared_ptr<Sprite> GetSprite(std::string_view name);

    // Fills in what a reference names (the material asset through RESOURCES, its texture
    // from disk). An empty reference gets FALLBACK. `owner` names the user in messages.
    void Resolve(MaterialRef& ref, Resources& resources, const std::shared_ptr<Material>& fallback,
                 std::string_view owner);
    void Resolve(TextureRef& ref);
    void Resolve(SpriteRef& ref);

    // The magenta stand-in drawn where a material asset is missing.
    const std::shared_ptr<Material>& MissingMaterial();

  private:
    std::string PathOf(std::string_view path) const;

    std::string _assetsDir;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> _textures;
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> _sprites;
    std::map<std::string, std::shared_ptr<Material>, std::less<>> _materials;
    std::shared_ptr<Material> _missingMaterial;
};

}  // namespace engine
