// Which of the 32 layers collide with which. Symmetric; every pair collides by default.
#pragma once

#include <array>
#include <cstdint>

namespace engine {

class LayerMatrix {
  public:
    static constexpr int kLayerCount = 32;

    LayerMatrix() { _masks.fill(0xFFFFFFFFu); }

    static bool IsValidLayer(int layer) { return layer >= 0 && layer < kLayerCount; }

    void SetCollides(int a, int b, bool collide) {
        if (!IsValidLayer(a) || !IsValidLayer(b))
            return;
        if (collide) {
            _masks[a] |= 1u << b;
            _masks[b] |= 1u << a;
        } else {
            _masks[a] &= ~(1u << b);
            _masks[b] &= ~(1u << a);
        }
    }
    bool Collides(int a, int b) const {
        return IsValidLayer(a) && IsValidLayer(b) && (_masks[a] & (1u << b)) != 0;
    }
    // Layers that LAYER collides with, as bits.
    uint32_t Mask(int layer) const { return IsValidLayer(layer) ? _masks[layer] : 0u; }

  private:
    std::array<uint32_t, kLayerCount> _masks;
};

}  // namespace engine
