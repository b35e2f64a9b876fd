// AssetNameCheck: answers whether a name in scene data points at an asset, the way the
// running game will look it up. `cranequay --check-data` hands one to the loader, which
// runs each type's checks of names (Reflector::CheckNames) with it (a reference field such
// as a material by name asks it from its codec), so a name that points at
// nothing is refused before a player sees its stand-in (flat colour, the default font, the
// magenta checker, silence).
//
// The engine's data layer knows no icons, fonts or sounds; the implementation lives above
// the modules that do (engine/platform/asset_name_resolver.h).
#pragma once

#include <string>
#include <string_view>

namespace engine {

class AssetNameCheck {
  public:
    virtual ~AssetNameCheck() = default;

    // Each returns an empty string when NAME resolves, else the problem: the name, what was
    // looked for, the closest known names and what to do. An empty name names nothing and
    // passes (whether a field may be empty is its type's own check).

    // An icon of the icon set, else a picture file NAME(.png) under the assets folder.
    virtual std::string Sprite(std::string_view name) const = 0;
    // A font file, by name or path, where the text renderer looks for it.
    virtual std::string Font(std::string_view name) const = 0;
    // A texture file (a PNG) under the assets folder, or an absolute path.
    virtual std::string TextureFile(std::string_view path) const = 0;
    // A sound recipe, or a WAV file under the assets folder.
    virtual std::string AudioClip(std::string_view name) const = 0;
    // A material asset: assets/resources/NAME.json holding a Material.
    virtual std::string MaterialAsset(std::string_view name) const = 0;
    // A data asset: assets/resources/NAME.json holding a record of type TYPE_NAME (the
    // settings a component loads by name, the designer data start-up needs).
    virtual std::string DataAsset(std::string_view name, std::string_view typeName) const = 0;
};

}  // namespace engine
