// TrueType fonts through SDL2_ttf with a glyph cache: each glyph is rasterised once per
// pixel size into a shared alpha atlas and drawn from there as a textured quad. Works
// without a GL context (the atlas uploads when first drawn), so text can be measured in
// headless runs.
//
// Missing fonts: Font::Shared(name) looks in the run's assets/fonts and the DejaVu folder; a
// missing face logs which paths were tried and falls back to DejaVu Sans. If no font at all can be
// opened the message says to install fonts-dejavu-core, and text draws nothing.
#pragma once

#include <SDL2/SDL_ttf.h>

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/texture.h"

namespace engine {

struct Glyph {
    int page = 0;         // atlas page
    glm::vec4 uv{0};      // u0, v0 (top), u1, v1 (bottom)
    glm::vec2 offset{0};  // left edge from the pen, top edge above the baseline (pixels)
    glm::vec2 size{0};    // quad size in pixels
    float advance = 0;
};

struct FontMetrics {
    float ascent = 0;      // baseline to the top of the tallest glyphs
    float descent = 0;     // baseline to the bottom (negative)
    float lineHeight = 0;  // baseline to baseline
};

class Font {
  public:
    // The font called `name` ("DejaVuSans", "DejaVuSans-Bold", or a path to a .ttf),
    // shared by everything that asks for it. Never null.
    static std::shared_ptr<Font> Shared(std::string_view name);
    // The default UI font.
    static std::shared_ptr<Font> Default() { return Shared("DejaVuSans"); }

    // The assets folder whose fonts/ Shared looks in: the run's (the render module sets it),
    // the game's own until then. Fonts are shared by the whole process, as is this.
    static void UseAssetsDir(std::string assetsDir);

    // The file Shared opens for NAME with the fonts of ASSETS_DIR, found without opening it;
    // empty when there is none, with the paths looked at added to TRIED.
    static std::string FindFile(std::string_view name, std::string_view assetsDir,
                                std::string* tried = nullptr);
    // The names of the fonts in the folders Shared looks in, for hints in messages.
    static std::vector<std::string> InstalledNames(std::string_view assetsDir);

    // Opens a font file; on failure logs the reason and returns a font that draws nothing.
    static std::shared_ptr<Font> Open(const std::string& path);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool IsValid() const { return !_path.empty(); }
    const std::string& Path() const { return _path; }

    // Sizes are whole pixels from 1 to 512 (clamped).
    static int PixelSize(float size);
    FontMetrics Metrics(int pixelSize);
    // The cached glyph, rasterised on first use. Null for a font that failed to open.
    // A code point the font lacks draws as the font's missing-glyph box.
    const Glyph* GetGlyph(char32_t codepoint, int pixelSize);
    // How far the pen moves past the glyph, from the font's metrics alone: measuring text
    // (best fit tries many sizes) rasterises nothing.
    float Advance(char32_t codepoint, int pixelSize);
    float Kerning(char32_t previous, char32_t next, int pixelSize);

    int PageCount() const { return static_cast<int>(_pages.size()); }
    // Glyphs rasterised so far, over every size.
    size_t RasterisedGlyphs() const { return _glyphs.size(); }
    Texture* Page(int index) const { return _pages[index].texture.get(); }

    static constexpr int kPageSize = 1024;

  private:
    Font() = default;
    TTF_Font* Face(int pixelSize);
    bool Place(int w, int h, int* page, int* x, int* y);

    struct AtlasPage {
        std::shared_ptr<Texture> texture;
        int shelfX = 0, shelfY = 0, shelfHeight = 0;
    };
    struct SizedFace {
        int pixelSize;
        TTF_Font* face;
    };

    std::string _path;
    std::vector<SizedFace> _faces;
    std::vector<AtlasPage> _pages;
    std::unordered_map<uint64_t, Glyph> _glyphs;
    std::unordered_map<uint64_t, float> _advances;  // of glyphs measured, not yet drawn
    std::vector<uint8_t> _scratch;
};

// Decodes one UTF-8 code point at `i`, advancing it. Malformed bytes read as U+FFFD.
char32_t NextCodepoint(std::string_view text, size_t& i);

}  // namespace engine
