// Icons and PNG files into the sprite catalogue on demand.
#include "engine/render/icon_sprite_source.h"

#include <cstring>

#include "engine/core/log.h"
#include "engine/render/render_assets.h"

namespace engine {

const UiSprite* IconSpriteSource::Provide(SpriteCatalog& catalog, std::string_view name) {
    if (_icons.Has(name)) {
        std::string error;
        const SpriteImage* image = _icons.Find(name, &error);
        if (image == nullptr || image->IsEmpty()) {
            Debug::LogError(Format("icon '{0}' could not be drawn: {1}", name, error));
            return nullptr;
        }
        Bitmap picture(image->width, image->height);
        std::memcpy(picture.pixels.data(), image->rgba.data(), picture.pixels.size());
        const SliceBorders& b = image->border;
        glm::vec4 border(b.left, b.bottom, b.right, b.top);
        _assets.AddSprite(std::string(name), std::move(picture), border);
        return catalog.Find(name);
    }
    // A picture file; a name that is neither is left to the caller to report.
    return _assets.LoadSpriteFile(name);
}

}  // namespace engine
