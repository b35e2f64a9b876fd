// Asset names checked against the icon set, the font folders, the assets folder and the
// clip library.
#include "engine/platform/asset_name_resolver.h"

#include "engine/audio/audio_device.h"
#include "engine/core/close_names.h"
#include "engine/core/format.h"
#include "engine/data/json_file.h"
#include "engine/render/font.h"
#include "engine/ui/sprite_name_check.h"

namespace engine {

// Checks names from scene data against what is on disk or built in, and answers with a message for
// the person who wrote them. Font, TextureFile and the two asset checks return an empty string
// when there is nothing to report, which includes an empty name; otherwise the text says where the
// file was expected and offers close names. MaterialAsset and DataAsset share ResourceProblem. The
// clip library is built from the _assetsDir member, since the parameter has been moved from by
// then, so _assetsDir must stay declared before _clips.
AssetNameResolver::AssetNameResolver(std::string assetsDir)
    : _assetsDir(std::move(assetsDir)), _clips(AudioDevice::kSampleRate, _assetsDir) {}

std::string AssetNameResolver::Sprite(std::string_view name) const {
    return SpriteNameProblem(_icons, _assetsDir, name);
}

std::string AssetNameResolver::Font(std::string_view name) const {
    std::string tried;
    // FindFile also fills TRIED with the places it searched, which the message below quotes.
    if (name.empty() || !engine::Font::FindFile(name, _assetsDir, &tried).empty())
        return {};
    std::string closest = CloseNamesText(name, engine::Font::InstalledNames(_assetsDir));
    std::string file(name);
    // The advice names a file to add, so the suffix is put on only where it is missing.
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
    // A leading slash marks an absolute path; other paths are taken from the assets folder.
    std::string file =
        path.front() == '/' ? std::string(path) : _assetsDir + "/" + std::string(path);
    if (FileExists(file))
        return {};
    // The folder is walked on the first miss only and the list kept, so a check with no missing
    // texture never pays for it. Pictures added later do not show up among the suggestions.
    if (_pictureFiles == nullptr)
        _pictureFiles = std::make_unique<std::vector<std::string>>(FilesBelow(_assetsDir, ".png"));
    std::string closest = CloseNamesText(path, *_pictureFiles);
    return Format(
        "no texture file '{0}' (expected the file {1}){2}; add the PNG or name one "
        "under the assets folder",
        path, file, closest.empty() ? "" : " (closest: " + closest + ")");
}

std::string AssetNameResolver::AudioClip(std::string_view name) const {
    return _clips.Problem(name);
}

std::string AssetNameResolver::MaterialAsset(std::string_view name) const {
    return ResourceProblem(name, "Material", "give the material inline");
}

std::string AssetNameResolver::DataAsset(std::string_view name, std::string_view typeName) const {
    return ResourceProblem(name, typeName, "");
}

// Looks for the file first and then compares its declared type with TYPE_NAME. INSTEAD only adds
// an "or ..." ending to the message for a missing file.
std::string AssetNameResolver::ResourceProblem(std::string_view name, std::string_view typeName,
                                               std::string_view instead) const {
    if (name.empty())
        return {};
    std::string path = _assetsDir + "/resources/" + std::string(name) + ".json";
    if (!FileExists(path)) {
        // The five characters of ".json" are cut off so the candidates have the same form as NAME,
        // which is given without a suffix.
        std::vector<std::string> assets = FilesBelow(_assetsDir + "/resources", ".json");
        for (std::string& asset : assets)
            asset.resize(asset.size() - 5);
        std::string closest = CloseNamesText(name, assets);
        return Format(
            "no {0} asset '{1}' (expected the file {2}){3}; add it as {{\"type\": \"{4}\", "
            "\"data\": {{...}}}}{5}",
            typeName == "Material" ? "material" : "data", name, path,
            closest.empty() ? "" : " (closest: " + closest + ")", typeName,
            instead.empty() ? "" : " or " + std::string(instead));
    }
    // The asset's own fields are checked with the other data resources; here only its kind.
    Json document;
    // A file that cannot be read, or whose top level is not an object, yields no message from this
    // check.
    if (!ReadJsonFile(path, document, nullptr) || !document.is_object())
        return {};
    // A missing type reads as an empty string, which the message reports as a "record of no type".
    const std::string declared = document.value("type", "");
    if (declared == typeName)
        return {};
    // Only capital vowels give "an". An empty word gets "a", which suits "a record of no type".
    auto article = [](std::string_view word) {
        return !word.empty() && std::string_view("AEIOU").find(word.front()) != std::string::npos
                   ? "an"
                   : "a";
    };
    // Asking for a Material where the file declares Item reads: is not a Material (it holds an
    // Item); name a Material asset.
    return Format("the asset '{0}' ({1}) is not {2} {3} (it holds {4} {5}); name {2} {3} asset",
                  name, path, article(typeName), typeName, article(declared),
                  declared.empty() ? "record of no type" : declared);
}

}  // namespace engine
