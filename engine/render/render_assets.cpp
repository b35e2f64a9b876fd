// Texture, sprite and material look-ups with logged, visible fallbacks.
#include "engine/render/render_assets.h"

#include "engine/core/log.h"
#include "engine/data/resources.h"

namespace engine {

RenderAssets::RenderAssets(std::string assetsDir) : _assetsDir(std::move(assetsDir)) {}

std::string RenderAssets::PathOf(std::string_view path) const {
    if (!path.empty() && path.front() == '/')
        return std::string(path);
    return _assetsDir + "/" + std::string(path);
}

std::shared_ptr<Texture> RenderAssets::GetTexture(std::string_view path, TextureWrap wrap) {
    if (auto it = _textures.find(path); it != _textures.end())
        return it->second;
    // Texture::Load logs the problem and gives the checker when the file is bad.
    std::shared_ptr<Texture> texture = Texture::Load(PathOf(path), wrap);
    _textures.emplace(std::string(path), texture);
    return texture;
}

void RenderAssets::RegisterSprite(std::string name, std::shared_ptr<Sprite> sprite) {
    if (sprite != nullptr && sprite->name.empty())
        sprite->name = name;
    _sprites[std::move(name)] = std::move(sprite);
}

bool RenderAssets::HasSprite(std::string_view name) const {
    return _sprites.find(name) != _sprites.end();
}

std::shared_ptr<Sprite> RenderAssets::GetSprite(std::string_view name) {
    if (auto it = _sprites.find(name); it != _sprites.end())
        return it->second;
    std::string file(name);
    if (file.size() < 4 || file.substr(file.size() - 4) != ".png")
        file += ".png";
    std::shared_ptr<Sprite> sprite = Sprite::FromTexture(GetTexture(file), std::string(name));
    _sprites.emplace(std::string(name), sprite);
    return sprite;
}

const std::shared_ptr<Material>& RenderAssets::MissingMaterial() {
    if (_missingMaterial == nullptr) {
        _missingMaterial = Material::Make("missing material", {1, 0, 1, 1}, Shading::Unlit);
        _missingMaterial->texture = Texture::MissingPattern("missing material");
    }
    return _missingMaterial;
}

void RenderAssets::Resolve(TextureRef& ref) {
    if (ref.texture == nullptr && !ref.path.empty())
        ref.texture = GetTexture(ref.path);
}

void RenderAssets::Resolve(SpriteRef& ref) {
    if (ref.sprite == nullptr && !ref.name.empty())
        ref.sprite = GetSprite(ref.name);
}

void RenderAssets::Resolve(MaterialRef& ref, Resources& resources,
                           const std::shared_ptr<Material>& fallback, std::string_view owner) {
    if (ref.material == nullptr && !ref.name.empty()) {
        if (auto it = _materials.find(ref.name); it != _materials.end()) {
            ref.material = it->second;
        } else if (Material* asset = resources.Load<Material>(ref.name)) {
            // One shared copy per asset name, owned here, so no renderer depends on the
            // resource cache keeping the asset.
            auto material = std::make_shared<Material>(*asset);
            if (material->name.empty())
                material->name = ref.name;
            _materials.emplace(ref.name, material);
            ref.material = material;
        } else {
            Debug::LogError(
                Format("{0}: material '{1}' is missing (see above); drawing it "
                       "magenta",
                       owner, ref.name));
            ref.material = MissingMaterial();
        }
    }
    if (ref.material == nullptr)
        ref.material = fallback;
    if (ref.material != nullptr)
        Resolve(ref.material->texture);
}

}  // namespace engine
