// PNG input and output over libpng's simplified API.
#include "engine/render/bitmap.h"

#include <png.h>

#include <cstring>

#include "engine/core/format.h"

namespace engine {

// Stores pictures as packed RGBA bytes with no padding between rows, and moves them to and from
// PNG files. Pixel access, flipping and the libpng calls all rely on that layout, which is why
// libpng is given a row stride of 0. Both PNG functions report failure by returning false, with
// the reason in an optional string.
Bitmap::Bitmap(int w, int h, glm::u8vec4 fill) : width(w), height(h) {
    pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = fill.r;
        pixels[i + 1] = fill.g;
        pixels[i + 2] = fill.b;
        pixels[i + 3] = fill.a;
    }
}

glm::u8vec4 Bitmap::At(int x, int y) const {
    // With width 4, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36. The coordinates must lie
    // inside the picture: x equal to width would land on the next row.
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Bitmap::Set(int x, int y, glm::u8vec4 color) {
    uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    p[0] = color.r;
    p[1] = color.g;
    p[2] = color.b;
    p[3] = color.a;
}

void Bitmap::FlipVertically() {
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> swap(row);
    // Halving rounds down, so an odd middle row stays put: with height 5, rows 0 and 4 swap, then
    // 1 and 3, and row 2 is left alone.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* top = &pixels[static_cast<size_t>(y) * row];
        uint8_t* bottom = &pixels[static_cast<size_t>(height - 1 - y) * row];
        std::memcpy(swap.data(), top, row);
        std::memcpy(top, bottom, row);
        std::memcpy(bottom, swap.data(), row);
    }
}

bool ReadPng(const std::string& path, Bitmap* out, std::string* error) {
    png_image png;
    // libpng's simplified calls expect a zeroed structure with only the version filled in.
    std::memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&png, path.c_str()) == 0) {
        if (error != nullptr)
            *error = Format("cannot read PNG '{0}': {1}", path, png.message);
        return false;
    }
    // Must be set before the buffer is sized, because PNG_IMAGE_SIZE depends on the format; it
    // also makes libpng convert other colour types. A 2 by 2 picture then needs 16 bytes.
    png.format = PNG_FORMAT_RGBA;
    // Decoding into a local picture leaves the caller's bitmap untouched when the read fails.
    Bitmap image;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.pixels.resize(PNG_IMAGE_SIZE(png));
    if (png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr) == 0) {
        if (error != nullptr)
            *error = Format("cannot decode PNG '{0}': {1}", path, png.message);
        png_image_free(&png);
        return false;
    }
    *out = std::move(image);
    return true;
}

bool WritePng(const std::string& path, const Bitmap& image, std::string* error) {
    // Checked before the casts below, where a negative size would become a huge unsigned one.
    if (image.IsEmpty()) {
        if (error != nullptr)
            *error = Format("cannot write PNG '{0}': the picture is empty", path);
        return false;
    }
    png_image png;
    std::memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    // libpng reads width * height * 4 bytes from the buffer, so the public size fields and the
    // pixel vector must agree.
    if (png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr) == 0) {
        if (error != nullptr) {
            *error =
                Format("cannot write PNG '{0}': {1} (does the folder exist and is it writable?)",
                       path, png.message);
        }
        png_image_free(&png);
        return false;
    }
    return true;
}

}  // namespace engine
