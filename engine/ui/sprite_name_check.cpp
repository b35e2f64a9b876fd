// Sprite names: icon set first, then the picture file.
#include "engine/ui/sprite_name_check.h"

#include "engine/core/close_names.h"
#include "engine/core/format.h"
#include "engine/data/json_file.h"
#include "engine/ui/icons/icon_set.h"

namespace engine {

// Looks a sprite name up among the icons, then as a picture file, and returns an empty string on
// success or a message with close icon names. The name "kite" under "assets" is sought as
// assets/kite.png, while a name starting with a slash is used without the folder.
std::string SpriteNameProblem(const IconSet& icons, const std::string& assetsDir,
                              std::string_view name) {
    if (name.empty() || icons.Has(name))
        return {};
    std::string file(name);
    if (!file.ends_with(".png"))
        file += ".png";
    std::string path = file.front() == '/' ? file : assetsDir + "/" + file;
    if (FileExists(path))
        return {};
    std::string closest = CloseNamesText(name, icons.Names());
    std::string hint = closest.empty() ? std::string() : " (closest: " + closest + ")";
    return Format(
        "\"{0}\" is neither an icon of the icon set{1} nor a picture file {2}; name one of the "
        "icons or add the picture",
        std::string(name), hint, path);
}

}  // namespace engine
