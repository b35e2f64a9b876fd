// Sprites: a region of a texture with a pivot, nine-slice borders and a pixel density.
// World sprites (SpriteRenderer) and screen images (the UI) both draw them. Scene data
// names a sprite; the name is found among the sprites code registered (icons drawn at
// start-up) or as a PNG under the assets folder.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>

#include "engine/core/reflection.h"
#include "engine/render/texture.h"

namespace engine {

struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    glm::vec4 rect{0};    // region in texture pixels: x, y from the top-left, width, height;
                          // all zero = the whole texture
    glm::vec4 border{0};  // nine-slice borders in pixels: left, bottom, right, top
    glm::vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;  // texture pixels per metre, for world sprites

    // Size of the region in pixels.
    glm::vec2 Size() const;
    // Texture coordinates of the region: u0, v0 (top), u1, v1 (bottom).
    glm::vec4 Uv() const;

    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture,
                                               std::string name = "");
};

struct SpriteRef {
    std::string name;
    std::shared_ptr<Sprite> sprite;

    SpriteRef() = default;
    SpriteRef(std::shared_ptr<Sprite> direct)
        : name(direct ? direct->name : ""), sprite(std::move(direct)) {}
    Sprite* Get() const { return sprite.get(); }
    bool IsEmpty() const { return name.empty() && sprite == nullptr; }
};

template <>
struct FieldCodec<SpriteRef> {
    static void Load(SpriteRef& v, const Json& j, LoadContext& c, std::string_view f);
    static Json Dump(const SpriteRef& v);
    static void Copy(SpriteRef& d, const SpriteRef& s, CloneContext&) { d = s; }
};

}  // namespace engine
