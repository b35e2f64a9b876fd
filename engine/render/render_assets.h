// The render module's asset caches: textures by file and named material assets, and the
// bridge to the sprite catalogue the UI keeps (engine/ui/sprite.h), which world sprites
// share. Everything loads once and is shared. Problems are logged once per name and a
// visible stand-in (the magenta checker) is returned, so a missing asset shows on screen
// and never stops the game.
//
// Sprites of the catalogue carry their texture as `const void*`: it is always an
// engine::Texture (render/texture.h), kept alive here.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/bitmap.h"
#include "engine/render/material_ref.h"
#include "engine/render/texture.h"

namespace engine {

class Resources;
class SpriteCatalog;
struct UiSprite;

class RenderAssets {
  public:
    RenderAssets(std::string assetsDir, SpriteCatalog& sprites);

    // The texture in PATH (relative to the assets folder, or absolute).
    std::shared_ptr<Texture> GetTexture(std::string_view path,
                                        TextureWrap wrap = TextureWrap::Clamp);
    // Puts a picture into the sprite catalogue under NAME (icons drawn by code), with
    // nine-slice borders in pixels (left, bottom, right, top). Replaces an earlier one.
    const UiSprite& AddSprite(std::string name, Bitmap picture, glm::vec4 border = glm::vec4(0));
    // The catalogue's sprite NAME (an icon, a sprite added in code), else the PNG file
    // NAME (".png" optional) under the assets folder, added to the catalogue as one whole
    // sprite. A name that is none of these gives the magenta checker and one logged error.
    const UiSprite* GetSprite(std::string_view name);
    // The PNG file NAME (".png" optional) into the catalogue; nullptr, saying nothing,
    // when there is no such file (a file that exists but does not decode is reported).
    const UiSprite* LoadSpriteFile(std::string_view name);
    // A texture of a catalogue sprite (null for a flat-colour sprite).
    static Texture* TextureOf(const UiSprite& sprite);

    // Fills in what a reference names (the material asset through RESOURCES, its texture
    // from disk). An empty reference gets FALLBACK. `owner` names the user in messages.
    void Resolve(MaterialRef& ref, Resources& resources, const std::shared_ptr<Material>& fallback,
                 std::string_view owner);
    void Resolve(TextureRef& ref);

    // The magenta stand-in drawn where a material asset is missing.
    const std::shared_ptr<Material>& MissingMaterial();

  private:
    std::string PathOf(std::string_view path) const;

    std::string _assetsDir;
    SpriteCatalog& _sprites;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> _textures;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> _spriteTextures;
    std::map<std::string, std::unique_ptr<UiSprite>, std::less<>> _missingSprites;
    std::map<std::string, std::shared_ptr<Material>, std::less<>> _materials;
    std::shared_ptr<Material> _missingMaterial;
    std::shared_ptr<Texture> _missingTexture;
};

}  // namespace engine
