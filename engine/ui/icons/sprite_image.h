// SpriteImage: a picture for the screen UI, held as 8-bit RGBA pixels (straight alpha,
// rows top to bottom), with the slice borders a nine-slice image keeps unstretched.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Pixels from each edge that stay at their size when the image is stretched; all zero for
// an image that is only ever drawn whole.
struct SliceBorders {
    int left = 0;
    int bottom = 0;
    int right = 0;
    int top = 0;

    bool IsEmpty() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
    bool operator==(const SliceBorders&) const = default;
};

struct SpriteImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4
    SliceBorders border;

    bool IsEmpty() const { return width <= 0 || height <= 0; }
    const uint8_t* Pixel(int x, int y) const {
        return rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
    }
};

}  // namespace engine
