// The built-in particle pictures, made in code so effects need no picture file: the
// default soft disc whose alpha falls off smoothly to its rim ("particle_soft") and a
// small square with soft edges for confetti and paper ("particle_square").
#pragma once

#include <memory>
#include <string_view>

#include "engine/render/texture.h"

namespace engine {

// Made once and shared; its GL copy is uploaded on first use in each context.
const std::shared_ptr<Texture>& SoftParticleTexture();

// The names of the built-in textures, for checks and messages.
constexpr const char* kBuiltInParticleTextures[] = {"particle_soft", "particle_square"};
bool IsBuiltInParticleTexture(std::string_view name);

// The built-in texture called NAME, or null when NAME is not one.
std::shared_ptr<Texture> BuiltInParticleTexture(std::string_view name);

// The pictures themselves (SIZE pixels square), for tests and tools.
Bitmap MakeSoftDisc(int size);
Bitmap MakeSoftSquare(int size);

}  // namespace engine
