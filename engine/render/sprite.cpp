// Sprite regions and the sprite field of scene data.
#include "engine/render/sprite.h"

namespace engine {

// Measures a sprite's region in pixels and in texture coordinates, builds sprites from textures,
// and converts sprite references to and from JSON. Size and Uv use the region only when its width
// and height are both positive, and otherwise take the whole texture. Loading a reference stores
// just the name and clears its sprite pointer.
glm::vec2 Sprite::Size() const {
    if (rect.z > 0 && rect.w > 0)
        return {rect.z, rect.w};
    if (texture == nullptr)
        return {0, 0};
    return {texture->Width(), texture->Height()};
}

glm::vec4 Sprite::Uv() const {
    if (texture == nullptr || !(rect.z > 0 && rect.w > 0))
        return {0, 0, 1, 1};
    const float w = static_cast<float>(texture->Width());
    const float h = static_cast<float>(texture->Height());
    // In a 64x64 texture, the region 16, 0, 16, 32 gives 0.25, 0, 0.5, 0.5.
    return {rect.x / w, rect.y / h, (rect.x + rect.z) / w, (rect.y + rect.w) / h};
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, std::string name) {
    auto sprite = std::make_shared<Sprite>();
    // The name is taken before the texture pointer is moved away.
    sprite->name = name.empty() && texture ? texture->Name() : std::move(name);
    sprite->texture = std::move(texture);
    return sprite;
}

void FieldCodec<SpriteRef>::Load(SpriteRef& v, const Json& j, LoadContext& c, std::string_view f) {
    if (j.is_null()) {
        v = SpriteRef{};
        return;
    }
    if (!j.is_string() || j.get<std::string>().empty()) {
        // On this error v keeps its earlier value.
        return c.Error(f,
                       "expected a sprite name (a registered icon such as \"coin\" or a PNG "
                       "such as \"sprites/arrow.png\") or null, got " +
                           JsonKind(j));
    }
    v = SpriteRef{};
    v.name = j.get<std::string>();
}

Json FieldCodec<SpriteRef>::Dump(const SpriteRef& v) {
    if (v.IsEmpty())
        return nullptr;
    return v.name;
}

}  // namespace engine
