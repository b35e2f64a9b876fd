// AssetNameResolver: the names scene data may use, resolved as a run of the game resolves
// them, with nothing drawn, opened or synthesised: icons and picture files (as the sprite
// catalogue's source), fonts (where Font::Shared looks), texture files under the assets
// folder, sound recipes and WAV files (the clip library). `cranequay --check-data` hands it
// to the data check (engine/data/asset_name_check.h); it sits here, above the modules whose
// names it knows.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/clip_library.h"
#include "engine/data/asset_name_check.h"
#include "engine/ui/icons/icon_set.h"

namespace engine {

class AssetNameResolver final : public AssetNameCheck {
  public:
    explicit AssetNameResolver(std::string assetsDir);

    std::string Sprite(std::string_view name) const override;
    std::string Font(std::string_view name) const override;
    std::string TextureFile(std::string_view path) const override;
    std::string AudioClip(std::string_view name) const override;
    std::string MaterialAsset(std::string_view name) const override;
    std::string DataAsset(std::string_view name, std::string_view typeName) const override;

  private:
    // NAME as an asset of TYPE_NAME; INSTEAD (if any) says what else the data may give.
    std::string ResourceProblem(std::string_view name, std::string_view typeName,
                                std::string_view instead) const;

    std::string _assetsDir;
    IconSet _icons;      // names only: nothing is drawn for a check
    ClipLibrary _clips;  // the built-in recipes; asked by name, never synthesised
    mutable std::unique_ptr<std::vector<std::string>> _pictureFiles;  // listed on first need
};

}  // namespace engine
