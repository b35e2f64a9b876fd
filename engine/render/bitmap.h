// Bitmaps: RGBA8 pictures in memory, with PNG reading and writing through libpng. Rows run top to
// bottom, as in files; GL read-backs are flipped on the way in.
#pragma once

#include <cstdint>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace engine {

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4 bytes, RGBA

    Bitmap() = default;
    Bitmap(int w, int h, glm::u8vec4 fill = {0, 0, 0, 0});

    bool IsEmpty() const { return width <= 0 || height <= 0; }
    glm::u8vec4 At(int x, int y) const;
    void Set(int x, int y, glm::u8vec4 color);
    void FlipVertically();
};

// Reads a PNG file (any colour type, converted to RGBA8). Returns false with a reason.
bool ReadPng(const std::string& path, Bitmap* out, std::string* error);
// Writes the picture as an 8-bit RGBA PNG. Returns false with a reason (folder missing,
// disk full, no permission...).
bool WritePng(const std::string& path, const Bitmap& image, std::string* error);

}  // namespace engine
