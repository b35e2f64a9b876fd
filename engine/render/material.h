// How a surface looks: a plain settings struct the renderer reads. Materials are shared
// (std::shared_ptr) between renderers; changing one changes every surface that uses it,
// and draws are batched by material.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/render/texture.h"

namespace engine {

template <class T>
class Reflector;

enum class Shading {
    Lit,     // directional light, ambient, point/spot lights, shadows, fog
    Unlit,   // base colour and texture only (still fogged)
    Skybox,  // a sky gradient, used as the render settings' skybox
};

template <class E>
struct EnumNames;
template <>
struct EnumNames<Shading> {
    static constexpr std::pair<Shading, const char*> values[] = {
        {Shading::Lit, "Lit"}, {Shading::Unlit, "Unlit"}, {Shading::Skybox, "Skybox"}};
};

// A texture named by its file (a PNG under the assets folder), loaded when a renderer
// using it wakes; code may set the texture directly.
struct TextureRef {
    std::string path;
    std::shared_ptr<Texture> texture;

    TextureRef() = default;
    TextureRef(std::shared_ptr<Texture> direct) : texture(std::move(direct)) {}
    Texture* Get() const { return texture.get(); }
    bool IsEmpty() const { return path.empty() && texture == nullptr; }
};

struct Material {
    std::string name;
    Shading shading = Shading::Lit;
    glm::vec4 color{1, 1, 1, 1};     // base colour (0..1 as authored), alpha when transparent
    TextureRef texture;              // multiplied with the colour; none = white
    glm::vec2 textureScale{1, 1};    // tiling of the texture coordinates
    glm::vec4 emission{0, 0, 0, 0};  // added light: rgb colour, a unused (lights, screens)
    bool transparent = false;        // alpha blended, drawn after opaque surfaces
    bool additive = false;           // transparent surfaces add their light (sparks, glows)
    bool doubleSided = false;        // no back-face culling (flags, thin panels)
    bool receiveShadows = true;
    // Off: drawn over everything else in its view, after the other transparent surfaces
    // (world-space UI that must always show). Set in code; transparent materials only.
    bool depthTest = true;
    float smoothness = 0.2f;  // 0 = matte, 1 = a tight highlight

    // Skybox shading: the gradient from below the horizon, through it, to the zenith.
    glm::vec4 skyTop{0.36f, 0.62f, 0.92f, 1};
    glm::vec4 skyHorizon{0.80f, 0.88f, 0.95f, 1};
    glm::vec4 skyBottom{0.55f, 0.60f, 0.62f, 1};
    float skyExponent = 0.6f;  // how quickly the horizon colour gives way to the top

    // Scene and asset data: every field above by its name, e.g.
    //   {"shading": "Lit", "color": "#E8A33C", "texture": "textures/stripes.png",
    //    "transparent": false, "emission": [0, 0, 0, 0], "smoothness": 0.3}
    static void Reflect(Reflector<Material>& r);

    static std::shared_ptr<Material> Make(std::string name, glm::vec4 color,
                                          Shading shading = Shading::Lit) {
        auto m = std::make_shared<Material>();
        m->name = std::move(name);
        m->color = color;
        m->shading = shading;
        return m;
    }
};

// A material field: scene data names a material asset or gives one inline (see
// material_ref.h); code may hand over a material directly.
struct MaterialRef {
    std::string name;  // asset name; empty for inline or code-made materials
    std::shared_ptr<Material> material;

    MaterialRef() = default;
    MaterialRef(std::shared_ptr<Material> direct) : material(std::move(direct)) {}
    Material* Get() const { return material.get(); }
    bool IsEmpty() const { return name.empty() && material == nullptr; }
};

}  // namespace engine
