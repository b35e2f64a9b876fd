// Asset names checked against the icon set, the font folders, the assets folder and the
// clip library.
#include "engine/platform/asset_name_resolver.h"

#include <algorithm>
#include <filesystem>

#include "engine/audio/audio_device.h"
#include "engine/core/close_names.h"
#include "engine/core/format.h"
#include "engine/data/json_file.h"
#include "engine/render/font.h"
#include "engine/ui/sprite_name_check.h"

namespace engine {

namespace {
// The PNG files below DIR as paths relative to it, sorted: the names a texture may have.
std::vector<std::string> PictureFiles(const std::string& dir) {
    std::vector<std::string> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().extension() == ".png")
            files.push_back(std::filesystem::relative(it->path(), dir, ec).generic_string());
    }
    std::sort(files.begin(), files.end());
    return files;
}
}  // namespace

AssetNameResolver::AssetNameResolver(std::string assetsDir)
    : _assetsDir(std::move(assetsDir)), _clips(AudioDevice::kSampleRate, _assetsDir) {}

std::string AssetNameResolver::Sprite(std::string_view name) const {
    return SpriteNameProblem(_icons, _assetsDir, name);
}

std::string AssetNameResolver::Font(std::string_view name) const {
    std::string tried;
    if (name.empty() || !engine::Font::FindFile(name, &tried).empty())
        return {};
    std::string closest = CloseNamesText(name, engine::Font::InstalledNames());
    std::string file(name);
    if (!file.ends_with(".ttf"))
        file += ".ttf";
    return Format(
        "font '{0}' not found (looked in: {1}){2}; put {3} in assets/fonts or name "
        "an installed font",
        name, tried, closest.empty() ? "" : " (closest: " + closest + ")", file);
}

std::string AssetNameResolver::TextureFile(std::string_view path) const {
    if (path.empty())
        return {};
    std::string file =
        path.front() == '/' ? std::string(path) : _assetsDir + "/" + std::string(path);
    if (FileExists(file))
        return {};
    if (_pictureFiles == nullptr)
        _pictureFiles = std::make_unique<std::vector<std::string>>(PictureFiles(_assetsDir));
    std::string closest = CloseNamesText(path, *_pictureFiles);
    return Format(
        "no texture file '{0}' (expected the file {1}){2}; add the PNG or name one "
        "under the assets folder",
        path, file, closest.empty() ? "" : " (closest: " + closest + ")");
}

std::string AssetNameResolver::AudioClip(std::string_view name) const {
    return _clips.Problem(name);
}

}  // namespace engine
