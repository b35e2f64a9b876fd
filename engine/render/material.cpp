// Names of shading kinds, as scene data writes them.
#include "engine/render/material.h"

#include <array>
#include <utility>

namespace engine {
namespace {
// Translates shading kinds to names and back by scanning one table, so the two directions cannot
// disagree.
constexpr std::array<std::pair<Shading, std::string_view>, 3> kNames = {{
    {Shading::Lit, "Lit"},
    {Shading::Unlit, "Unlit"},
    {Shading::Skybox, "Skybox"},
}};
}  // namespace

std::string_view ShadingName(Shading shading) {
    for (const auto& [value, name] : kNames) {
        if (value == shading)
            return name;
    }
    // Reached only by a value with no table entry, such as a newly added enumerator.
    return "?";
}

std::optional<Shading> ShadingFromName(std::string_view name) {
    for (const auto& [value, text] : kNames) {
        if (text == name)
            return value;
    }
    return std::nullopt;
}

}  // namespace engine
