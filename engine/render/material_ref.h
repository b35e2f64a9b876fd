// Scene data for materials (MaterialRef, material.h) and textures (TextureRef). Scene data gives a
// material inline (an object of Material fields) or by name (a material asset,
// assets/resources/NAME.json with {"type": "Material", "data": {...}}). Inline materials
// with identical fields share one Material, so renderers authored alike batch together;
// a renderer that needs its own copy asks for it (MeshRenderer::GetMaterial).
#pragma once

#include <memory>
#include <string>

#include "engine/core/reflection.h"
#include "engine/render/material.h"

namespace engine {

template <>
struct FieldCodec<MaterialRef> {
    static void Load(MaterialRef& v, const Json& j, LoadContext& c, std::string_view f);
    static Json Dump(const MaterialRef& v);
    static void Copy(MaterialRef& d, const MaterialRef& s, CloneContext&) { d = s; }
};

template <>
struct FieldCodec<TextureRef> {
    static void Load(TextureRef& v, const Json& j, LoadContext& c, std::string_view f);
    static Json Dump(const TextureRef& v);
    static void Copy(TextureRef& d, const TextureRef& s, CloneContext&) { d = s; }
};

// The shared material for an inline definition (fields already checked).
std::shared_ptr<Material> InternMaterial(const Json& definition, Material loaded);

}  // namespace engine
