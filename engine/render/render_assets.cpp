// Texture, sprite and material look-ups with logged, visible fallbacks.
#include "engine/render/render_assets.h"

#include <filesystem>

#include "engine/core/log.h"
#include "engine/data/resources.h"
#include "engine/ui/sprite.h"

namespace engine {

RenderAssets::RenderAssets(std::string assetsDir, SpriteCatalog& sprites)
    : _assetsDir(std::move(assetsDir)), _sprites(sprites) {}

std::string RenderAssets::PathOf(std::string_view path) const {
    if (!path.empty() && path.front() == '/')
        return std::string(path);
    return _assetsDir + "/" + std::string(path);
}

std::shared_ptr<Texture> RenderAssets::GetTexture(std::string_view path, TextureWrap wrap) {
    // The path alone is the key, so the first call decides the wrap mode and later calls get that
    // texture whatever they pass. A file that failed to load is remembered too and not read again.
    if (auto it = _textures.find(path); it != _textures.end())
        return it->second;
    // Texture::Load logs the problem and gives the checker when the file is bad.
    std::shared_ptr<Texture> texture = Texture::Load(PathOf(path), wrap);
    _textures.emplace(std::string(path), texture);
    return texture;
}

const UiSprite& RenderAssets::AddSprite(std::string name, Bitmap picture, glm::vec4 border) {
    UiSprite sprite;
    sprite.name = name;
    // The size must be read before the picture is moved into the texture below.
    sprite.size = {picture.width, picture.height};
    sprite.border = border;
    std::shared_ptr<Texture> texture = Texture::FromBitmap(std::move(picture), name);
    sprite.texture = texture.get();
    // Keeps the sprite's plain pointer alive. Adding the same name again releases the earlier
    // texture, so don't hold on to the old pointer.
    _spriteTextures[name] = std::move(texture);
    return _sprites.Add(std::move(sprite));
}

Texture* RenderAssets::TextureOf(const UiSprite& sprite) {
    // Catalogue textures are always ours (see the header); the upload state changes.
    return static_cast<Texture*>(const_cast<void*>(sprite.texture));
}

const UiSprite* RenderAssets::LoadSpriteFile(std::string_view name) {
    std::string file(name);
    // "coin" and "coin.png" both lead to coin.png and share its texture, though each sprite keeps
    // the name it was asked for. The length check comes first because substr would throw on a
    // shorter name.
    if (file.size() < 4 || file.substr(file.size() - 4) != ".png")
        file += ".png";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(PathOf(file), ec))
        return nullptr;
    std::shared_ptr<Texture> texture = GetTexture(file);
    if (texture->IsMissing())
        return nullptr;  // reported by the texture loader
    UiSprite sprite;
    sprite.name = std::string(name);
    sprite.size = {texture->Width(), texture->Height()};
    sprite.texture = texture.get();
    return &_sprites.Add(std::move(sprite));
}

const UiSprite* RenderAssets::GetSprite(std::string_view name) {
    if (const UiSprite* known = _sprites.Get(name))
        return known;
    // An unknown name is logged only the first time. The catalogue is asked before this, so a
    // sprite added later under the name takes over.
    if (auto it = _missingSprites.find(name); it != _missingSprites.end())
        return it->second.get();
    Debug::LogError(
        Format("no sprite or picture file named '{0}' (known: {1}); drawing the "
               "magenta checker",
               name, _sprites.Suggest(name)));
    auto sprite = std::make_unique<UiSprite>();
    sprite->name = std::string(name);
    sprite->size = {8, 8};
    if (_missingTexture == nullptr)
        _missingTexture = Texture::MissingPattern("missing sprite");
    sprite->texture = _missingTexture.get();
    // Kept out of the catalogue, so the UI still reports the name as unknown.
    auto& slot = _missingSprites[std::string(name)];
    slot = std::move(sprite);
    return slot.get();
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

void RenderAssets::Resolve(MaterialRef& ref, Resources& resources,
                           const std::shared_ptr<Material>& fallback, std::string_view owner) {
    // Only found materials are cached; a missing one is looked up and logged again for each
    // reference, naming that owner.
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
    // The fallback may itself be null, which leaves the reference empty.
    if (ref.material != nullptr)
        Resolve(ref.material->texture);
}

}  // namespace engine
