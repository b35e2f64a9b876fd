// Soft disc picture for particles.
#include "engine/render/particle_texture.h"

#include <algorithm>
#include <cmath>

namespace engine {

Bitmap MakeSoftDisc(int size) {
    Bitmap image(size, size, {255, 255, 255, 0});
    float half = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float dx = (static_cast<float>(x) + 0.5f - half) / half;
            float dy = (static_cast<float>(y) + 0.5f - half) / half;
            float d = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
            // Full in the middle third, then a smooth fall to nothing at the rim: reads as
            // a puff when large and as a round dot when small.
            float t = std::clamp((d - 0.3f) / 0.7f, 0.0f, 1.0f);
            float alpha = 1 - t * t * (3 - 2 * t);
            image.Set(x, y, {255, 255, 255, static_cast<uint8_t>(std::lround(alpha * 255))});
        }
    }
    return image;
}

Bitmap MakeSoftSquare(int size) {
    Bitmap image(size, size, {255, 255, 255, 0});
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // One pixel of fall-off at the edges keeps a tumbling square from shimmering.
            int edge = std::min(std::min(x, y), std::min(size - 1 - x, size - 1 - y));
            uint8_t alpha = edge == 0 ? 96 : 255;
            image.Set(x, y, {255, 255, 255, alpha});
        }
    }
    return image;
}

bool IsBuiltInParticleTexture(std::string_view name) {
    for (const char* builtIn : kBuiltInParticleTextures)
        if (name == builtIn)
            return true;
    return false;
}

std::shared_ptr<Texture> BuiltInParticleTexture(std::string_view name) {
    if (name == "particle_soft")
        return SoftParticleTexture();
    if (name == "particle_square") {
        static const std::shared_ptr<Texture> square =
            Texture::FromBitmap(MakeSoftSquare(16), "particle square");
        return square;
    }
    return nullptr;
}

const std::shared_ptr<Texture>& SoftParticleTexture() {
    static const std::shared_ptr<Texture> texture =
        Texture::FromBitmap(MakeSoftDisc(64), "particle soft disc");
    return texture;
}

}  // namespace engine
