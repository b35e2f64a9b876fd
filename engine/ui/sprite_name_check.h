// Whether a sprite name resolves the way the screen resolves it (the catalogue's source,
// engine/render/icon_sprite_source.h): one of the icon set's icons, else a picture file
// NAME(.png) under the assets folder. Shared by --check-data's check of scene data and the
// designer data's check at start-up, so both accept exactly what will draw.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class IconSet;

// Empty when NAME is an icon or an existing picture file (or empty), else the problem with
// the closest icon names and what to do.
std::string SpriteNameProblem(const IconSet& icons, const std::string& assetsDir,
                              std::string_view name);

}  // namespace engine
