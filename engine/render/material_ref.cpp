// Loading materials and textures from scene data.
#include "engine/render/material_ref.h"

#include <unordered_map>

#include "engine/core/type_of.h"
#include "engine/data/asset_name_check.h"

namespace engine {

// Reads and writes material and texture references as scene data. A material field may be null, an
// asset's name or an inline object: a name is only stored, while an object is built at once and
// passed through InternMaterial, so that equal definitions share one material. Textures are kept
// as paths. The Dump functions go the other way and prefer a name or path to the object behind it.
CQ_REGISTER_TYPE(Material)

void Material::Reflect(Reflector<Material>& r) {
    // The material's name and depthTest are not listed, so scene data cannot set them and a dump
    // leaves them out.
    r.Field("shading", &Material::shading)
        .Field("color", &Material::color)
        .Field("texture", &Material::texture)
        .Field("textureScale", &Material::textureScale)
        .Field("emission", &Material::emission)
        .Field("transparent", &Material::transparent)
        .Field("additive", &Material::additive)
        .Field("doubleSided", &Material::doubleSided)
        .Field("receiveShadows", &Material::receiveShadows)
        .Field("smoothness", &Material::smoothness)
        .Field("skyTop", &Material::skyTop)
        .Field("skyHorizon", &Material::skyHorizon)
        .Field("skyBottom", &Material::skyBottom)
        .Field("skyExponent", &Material::skyExponent)
        .CheckNames([](const Material& m, const AssetNameCheck& names, FieldProblems& p) {
            p.AddIfAny("texture", names.TextureFile(m.texture.path));
        });
}

// Returns the live material already made from the same definition, or stores the loaded one as
// new. The table holds weak pointers, so it does not keep materials alive; once the last user lets
// go, the next load of that definition overwrites the expired entry. Since the result is shared,
// changing it in code changes it for every holder.
std::shared_ptr<Material> InternMaterial(const Json& definition, Material loaded) {
    // Keyed by the definition's text: objects dump with sorted keys, so the same fields
    // written in any order meet in one material.
    static std::unordered_map<std::string, std::weak_ptr<Material>> shared;
    std::string key = definition.dump();
    if (auto it = shared.find(key); it != shared.end()) {
        if (std::shared_ptr<Material> existing = it->second.lock())
            return existing;
    }
    auto material = std::make_shared<Material>(std::move(loaded));
    shared[key] = material;
    return material;
}

void FieldCodec<MaterialRef>::Load(MaterialRef& v, const Json& j, LoadContext& c,
                                   std::string_view f) {
    if (j.is_null()) {
        v = MaterialRef{};
        return;
    }
    if (j.is_string()) {
        if (j.get<std::string>().empty())
            return c.Error(f, "the material name is empty");
        v = MaterialRef{};
        v.name = j.get<std::string>();
        // The name is checked only when the context carries a checker. On a problem the error is
        // recorded but the reference keeps the name.
        if (c.names != nullptr) {
            std::string problem = c.names->MaterialAsset(v.name);
            if (!problem.empty())
                c.Error(f, problem);
        }
        return;
    }
    if (!j.is_object()) {
        return c.Error(f,
                       "expected a material (an object of material fields) or a material "
                       "asset's name, got " +
                           JsonKind(j));
    }
    Material loaded;
    // The context may already hold errors from other fields, so only a change in the count shows
    // that this material failed. In that case v keeps its former value.
    size_t errorsBefore = c.Errors().size();
    LoadFields(TypeOf<Material>(), &loaded, j, c, f);
    if (c.Errors().size() != errorsBefore)
        return;
    // The adjustment depends only on the definition, so materials sharing a key still agree.
    if (loaded.shading == Shading::Skybox)
        loaded.receiveShadows = false;
    v = MaterialRef{};
    v.material = InternMaterial(j, std::move(loaded));
}

Json FieldCodec<MaterialRef>::Dump(const MaterialRef& v) {
    // The name comes first, so a named asset whose material is also set is written as a reference
    // and not expanded into its fields.
    if (!v.name.empty())
        return v.name;
    if (v.material == nullptr)
        return nullptr;
    return DumpFields(TypeOf<Material>(), v.material.get());
}

void FieldCodec<TextureRef>::Load(TextureRef& v, const Json& j, LoadContext& c,
                                  std::string_view f) {
    if (j.is_null()) {
        v = TextureRef{};
        return;
    }
    if (!j.is_string() || j.get<std::string>().empty()) {
        return c.Error(f,
                       "expected a PNG file under the assets folder (such as "
                       "\"textures/stripes.png\") or null, got " +
                           JsonKind(j));
    }
    // Starting from an empty reference drops any texture held for the former path.
    v = TextureRef{};
    v.path = j.get<std::string>();
}

Json FieldCodec<TextureRef>::Dump(const TextureRef& v) {
    if (!v.path.empty())
        return v.path;
    // A texture set directly in code has no path, so its own name is written instead.
    if (v.texture != nullptr)
        return v.texture->Name();
    return nullptr;
}

}  // namespace engine
