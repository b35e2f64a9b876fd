// Sprite names: icon set first, then the picture file.
#include "engine/ui/sprite_name_check.h"

#include "engine/core/close_names.h"
#include "engine/data/json_file.h"
#include "engine/ui/icons/icon_set.h"

namespace engine {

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
    return "\"" + std::string(name) + "\" is neither an icon of the icon set" +
           (closest.empty() ? "" : " (closest: " + closest + ")") + " nor a picture file " + path +
           "; name one of the icons or add the picture";
}

}  // namespace engine
