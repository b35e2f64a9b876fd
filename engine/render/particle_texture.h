// The default look of a particle: a small white disc whose alpha falls off smoothly to
// its rim, made in code so effects need no picture file.
#pragma once

#include <memory>

#include "engine/render/texture.h"

namespace engine {

// Made once and shared; its GL copy is uploaded on first use in each context.
const std::shared_ptr<Texture>& SoftParticleTexture();

// The picture itself (SIZE pixels square), for tests and tools.
Bitmap MakeSoftDisc(int size);

}  // namespace engine
