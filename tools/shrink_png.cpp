// shrink_png IN OUT WIDTH: writes IN scaled down to WIDTH pixels across, each output pixel the
// average of the whole block of input pixels it covers (the game's screenshots are taken at
// twice the size the README shows). Only whole factors: a blurred in-between scale would hide
// what the picture is for.
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/render/bitmap.h"

namespace {

engine::Bitmap Shrunk(const engine::Bitmap& in, int factor) {
    engine::Bitmap out(in.width / factor, in.height / factor);
    const int count = factor * factor;
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            glm::uvec4 sum(0);
            for (int dy = 0; dy < factor; ++dy) {
                for (int dx = 0; dx < factor; ++dx)
                    sum += glm::uvec4(in.At(x * factor + dx, y * factor + dy));
            }
            out.Set(x, y, glm::u8vec4((sum + glm::uvec4(count / 2)) / glm::uvec4(count)));
        }
    }
    return out;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "shrink_png: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4)
        return Fail("usage: shrink_png IN.png OUT.png WIDTH");
    const std::string_view widthText = argv[3];
    int width = 0;
    auto [end, failure] =
        std::from_chars(widthText.data(), widthText.data() + widthText.size(), width);
    if (failure != std::errc() || end != widthText.data() + widthText.size() || width <= 0)
        return Fail("the width '" + std::string(widthText) + "' is not a whole number above 0");
    engine::Bitmap in;
    std::string error;
    if (!engine::ReadPng(argv[1], &in, &error))
        return Fail(error);
    if (in.width % width != 0 || in.height % (in.width / width) != 0) {
        return Fail(std::string(argv[1]) + " is " + std::to_string(in.width) + "x" +
                    std::to_string(in.height) + ": " + std::to_string(width) +
                    " across is not a whole fraction of it; pick a width that divides both sides");
    }
    if (!engine::WritePng(argv[2], Shrunk(in, in.width / width), &error))
        return Fail(error);
    return 0;
}
