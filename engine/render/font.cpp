// Font files, SDL2_ttf faces per pixel size and the glyph atlas pages.
#include "engine/render/font.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>

#include "engine/core/log.h"

namespace engine {
namespace {

// Finds font files by name, opens one SDL2_ttf face per pixel size and packs glyph coverage into
// alpha atlas pages. A lookup goes from Shared through FindFile to Open, and the result is cached
// under the requested name. Drawing goes through GetGlyph, which rasterises, crops, asks Place for
// room and uploads; measuring goes through Advance, which reads metrics only. Both get their face
// from Face, and an empty path marks a font that draws nothing.
constexpr const char* kFallbackFont = "DejaVuSans";
constexpr int kPadding = 1;     // clear pixels around each glyph so filtering does not bleed
constexpr int kSolidBlock = 4;  // the opaque texels of each page (see Place)

std::array<uint8_t, kSolidBlock * kSolidBlock> MakeSolidBlock() {
    std::array<uint8_t, kSolidBlock * kSolidBlock> block;
    block.fill(255);
    return block;
}

// Starts the library on first need. A failed start is not remembered, so the next font opened
// tries again.
bool EnsureTtf() {
    if (TTF_WasInit() > 0)
        return true;
    if (TTF_Init() != 0) {
        Debug::LogErrorFormat("the font library (SDL2_ttf) does not start: {0}", TTF_GetError());
        return false;
    }
    return true;
}

// Returned by reference so that UseAssetsDir can replace the value that Shared reads.
std::string& SharedAssetsDir() {
    static std::string dir = CQ_ASSETS_DIR;
    return dir;
}

// The folders a font name is looked for in, after the name itself as a path.
std::vector<std::string> FontFolders(std::string_view assetsDir) {
    return {std::string(assetsDir) + "/fonts", "/usr/share/fonts/truetype/dejavu"};
}

// The name is tried as given first, then in each folder. With the assets folder "a", "DejaVuSans"
// yields "DejaVuSans", "a/fonts/DejaVuSans.ttf" and the same file name in the system DejaVu
// folder.
std::vector<std::string> Candidates(std::string_view name, std::string_view assetsDir) {
    std::string file(name);
    if (file.size() < 4 || file.substr(file.size() - 4) != ".ttf")
        file += ".ttf";
    std::vector<std::string> candidates{std::string(name)};
    for (const std::string& folder : FontFolders(assetsDir))
        candidates.push_back(folder + "/" + file);
    return candidates;
}

// The size fills the upper 32 bits and the code point the lower, so the two cannot collide: size
// 16 with 'A' (0x41) gives 0x1000000041.
uint64_t GlyphKey(char32_t codepoint, int pixelSize) {
    return (static_cast<uint64_t>(pixelSize) << 32) | codepoint;
}

}  // namespace

// Needs `i` inside the text, since the first byte is read without a check.
char32_t NextCodepoint(std::string_view text, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char first = byte(i++);
    if (first < 0x80)
        return first;
    int extra = first >= 0xF0 ? 3 : first >= 0xE0 ? 2 : first >= 0xC0 ? 1 : -1;
    // A stray continuation byte or a sequence cut off by the end of the text consumes just its
    // first byte.
    if (extra < 0 || i + extra > text.size())
        return 0xFFFD;
    // The mask keeps the payload bits of the lead byte. E2 82 AC has two extra bytes, so the mask
    // is 0x0F, and 2, 0x02 and 0x2C combine to 0x20AC.
    char32_t cp = first & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        unsigned char next = byte(i);
        // `i` stays on the offending byte, so it is decoded afresh as the start of the next code
        // point.
        if ((next & 0xC0) != 0x80)
            return 0xFFFD;
        cp = (cp << 6) | (next & 0x3F);
        ++i;
    }
    return cp;
}

// Affects names asked for afterwards; those Shared has already resolved keep their cached font.
void Font::UseAssetsDir(std::string assetsDir) {
    SharedAssetsDir() = std::move(assetsDir);
}

std::string Font::FindFile(std::string_view name, std::string_view assetsDir, std::string* tried) {
    for (const std::string& path : Candidates(name, assetsDir)) {
        // The error_code overload makes an unreadable path count as not found instead of throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec))
            return path;
        if (tried != nullptr)
            *tried += (tried->empty() ? "" : ", ") + path;
    }
    return {};
}

std::vector<std::string> Font::InstalledNames(std::string_view assetsDir) {
    std::vector<std::string> names;
    for (const std::string& folder : FontFolders(assetsDir)) {
        std::error_code ec;
        for (auto it = std::filesystem::directory_iterator(folder, ec);
             !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
            if (it->path().extension() == ".ttf")
                names.push_back(it->path().stem().string());
        }
    }
    std::sort(names.begin(), names.end());
    // A font present in both folders would be listed twice; unique needs the sort before it.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::shared_ptr<Font> Font::Shared(std::string_view name) {
    static std::map<std::string, std::shared_ptr<Font>, std::less<>> cache;
    if (auto it = cache.find(name); it != cache.end())
        return it->second;
    std::string tried;
    std::string path = FindFile(name, SharedAssetsDir(), &tried);
    std::shared_ptr<Font> font;
    if (!path.empty())
        font = Open(path);
    // The font is null when no file was found, and invalid when a file was found but did not open;
    // Open has already logged the second case.
    if (font == nullptr || !font->IsValid()) {
        if (path.empty()) {
            Debug::LogErrorFormat("font '{0}' not found (looked in: {1})", name, tried);
        }
        // The recursion goes one level deep at most, because the fallback name itself takes the
        // other branch.
        if (name != kFallbackFont) {
            Debug::LogWarning(Format("using {0} in place of font '{1}'", kFallbackFont, name));
            font = Shared(kFallbackFont);
        } else {
            Debug::LogError(
                "no usable font: text will not be drawn. Install the "
                "fonts-dejavu-core package or put DejaVuSans.ttf in assets/fonts.");
            if (font == nullptr)
                font = std::shared_ptr<Font>(new Font());
        }
    }
    cache.emplace(std::string(name), font);
    return font;
}

std::shared_ptr<Font> Font::Open(const std::string& path) {
    std::shared_ptr<Font> font(new Font());
    if (!EnsureTtf())
        return font;
    TTF_Font* face = TTF_OpenFont(path.c_str(), 16);
    if (face == nullptr) {
        Debug::LogErrorFormat("font file '{0}' does not open: {1}", path, TTF_GetError());
        return font;
    }
    // Set only after the face has opened, since a non-empty path is what IsValid and Face take as
    // a usable font.
    font->_path = path;
    font->_faces.push_back({16, face});
    return font;
}

Font::~Font() {
    // Faces must close before the library shuts down; the library stays up for the run.
    if (TTF_WasInit() > 0) {
        for (const SizedFace& f : _faces)
            TTF_CloseFont(f.face);
    }
}

int Font::PixelSize(float size) {
    // Written as a negation so that NaN also ends up as 1.
    if (!(size > 0))
        return 1;
    return std::clamp(static_cast<int>(std::lround(size)), 1, 512);
}

// Faces stay open until the destructor. A size that fails to open is not recorded, so each later
// request tries it and logs again.
TTF_Font* Font::Face(int pixelSize) {
    if (_path.empty())
        return nullptr;
    for (const SizedFace& f : _faces) {
        if (f.pixelSize == pixelSize)
            return f.face;
    }
    TTF_Font* face = TTF_OpenFont(_path.c_str(), pixelSize);
    if (face == nullptr) {
        Debug::LogErrorFormat("font '{0}' does not open at size {1}: {2}", _path, pixelSize,
                              TTF_GetError());
        return nullptr;
    }
    TTF_SetFontHinting(face, TTF_HINTING_LIGHT);
    _faces.push_back({pixelSize, face});
    return face;
}

FontMetrics Font::Metrics(int pixelSize) {
    TTF_Font* face = Face(pixelSize);
    if (face == nullptr)
        return {};
    return {static_cast<float>(TTF_FontAscent(face)), static_cast<float>(TTF_FontDescent(face)),
            static_cast<float>(TTF_FontLineSkip(face))};
}

float Font::Kerning(char32_t previous, char32_t next, int pixelSize) {
    TTF_Font* face = Face(pixelSize);
    if (face == nullptr)
        return 0;
    return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(face, previous, next));
}

// Packs glyphs left to right on shelves, and starts a new shelf below the tallest glyph when a row
// is full. Only the newest page is considered; gaps on earlier pages are not reused.
bool Font::Place(int w, int h, int* page, int* x, int* y) {
    if (w + 2 * kPadding > kPageSize || h + 2 * kPadding > kPageSize)
        return false;
    // The first pass tries the newest page and, when there is none or it is full, adds one for the
    // second pass to try.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!_pages.empty()) {
            AtlasPage& p = _pages.back();
            if (p.shelfX + w + kPadding > kPageSize) {
                p.shelfX = kPadding;
                // A shelf at y = 1 whose tallest glyph is 20 puts the next one at 22, leaving one
                // clear row.
                p.shelfY += p.shelfHeight + kPadding;
                p.shelfHeight = 0;
            }
            if (p.shelfY + h + kPadding <= kPageSize) {
                *page = static_cast<int>(_pages.size()) - 1;
                *x = p.shelfX;
                *y = p.shelfY;
                p.shelfX += w + kPadding;
                p.shelfHeight = std::max(p.shelfHeight, h);
                return true;
            }
        }
        AtlasPage fresh;
        fresh.texture =
            Texture::AlphaTexture(kPageSize, kPageSize, "glyphs " + std::to_string(_pages.size()));
        // An opaque block in the corner: world-space UI draws its flat-colour plates with
        // the page's texture there, in one batch with the text.
        const std::array<uint8_t, kSolidBlock* kSolidBlock> solid = MakeSolidBlock();
        fresh.texture->UpdateRegion(kPadding, kPadding, kSolidBlock, kSolidBlock, solid.data());
        // The block covers texels 1 to 4, so its centre is 3 / 1024, where filtering reads opaque
        // texels only.
        const float centre = (kPadding + kSolidBlock * 0.5f) / kPageSize;
        fresh.texture->SetSolidSpot({centre, centre});
        // Glyphs begin at x = 6, right of the block, and the shelf height of 4 keeps the next
        // shelf below it.
        fresh.shelfX = kPadding + kSolidBlock + kPadding;
        fresh.shelfY = kPadding;
        fresh.shelfHeight = kSolidBlock;
        _pages.push_back(std::move(fresh));
    }
    return false;
}

float Font::Advance(char32_t codepoint, int pixelSize) {
    uint64_t key = GlyphKey(codepoint, pixelSize);
    if (auto it = _glyphs.find(key); it != _glyphs.end())
        return it->second.advance;
    if (auto it = _advances.find(key); it != _advances.end())
        return it->second;
    TTF_Font* face = Face(pixelSize);
    if (face == nullptr)
        return 0;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    float result = 0;
    if (TTF_GlyphMetrics32(face, codepoint, &minX, &maxX, &minY, &maxY, &advance) == 0)
        result = static_cast<float>(advance);
    // A failed metrics call is cached as 0 as well.
    _advances.emplace(key, result);
    return result;
}

// The returned pointer stays good for the font's lifetime: entries are never erased, and
// unordered_map does not move its elements when it grows.
const Glyph* Font::GetGlyph(char32_t codepoint, int pixelSize) {
    uint64_t key = GlyphKey(codepoint, pixelSize);
    if (auto it = _glyphs.find(key); it != _glyphs.end())
        return &it->second;
    TTF_Font* face = Face(pixelSize);
    if (face == nullptr)
        return nullptr;

    Glyph glyph;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(face, codepoint, &minX, &maxX, &minY, &maxY, &advance) == 0) {
        glyph.advance = static_cast<float>(advance);
    }
    SDL_Surface* surface = nullptr;
    // Spaces and control characters skip rendering: they keep their advance but have size 0.
    if (codepoint > 32) {
        surface = TTF_RenderGlyph32_Blended(face, codepoint, SDL_Color{255, 255, 255, 255});
    }
    if (surface != nullptr) {
        // Gives a known layout with alpha in the top byte of each 32-bit pixel, which the crop
        // below relies on.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        surface = argb;
    }
    if (surface != nullptr) {
        // Crop to the covered pixels: the surface is a full line high.
        const int w = surface->w, h = surface->h;
        auto alpha = [&](int x, int y) {
            // The pitch is in bytes and may exceed the row's pixels, so the row is found before
            // the cast.
            const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
            return static_cast<uint8_t>(reinterpret_cast<const uint32_t*>(row)[x] >> 24);
        };
        // The box starts inside out, with x1 and y1 exclusive; a blank surface leaves it so and
        // takes no atlas room.
        int x0 = w, y0 = h, x1 = 0, y1 = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (alpha(x, y) != 0) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x + 1);
                    y1 = std::max(y1, y + 1);
                }
            }
        }
        int page = 0, ax = 0, ay = 0;
        if (x1 > x0 && y1 > y0 && Place(x1 - x0, y1 - y0, &page, &ax, &ay)) {
            const int cw = x1 - x0, ch = y1 - y0;
            _scratch.resize(static_cast<size_t>(cw) * ch);
            for (int y = 0; y < ch; ++y) {
                for (int x = 0; x < cw; ++x)
                    _scratch[y * cw + x] = alpha(x0 + x, y0 + y);
            }
            _pages[page].texture->UpdateRegion(ax, ay, cw, ch, _scratch.data());
            const float inv = 1.0f / kPageSize;
            glyph.page = page;
            glyph.uv = {ax * inv, ay * inv, (ax + cw) * inv, (ay + ch) * inv};
            glyph.size = {cw, ch};
            // The surface starts at the pen, or left of it when minX is negative, and its top row
            // lies at the ascent. With ascent 15 and four blank rows, the top edge is 11 above the
            // baseline.
            glyph.offset = {std::min(0, minX) + x0, TTF_FontAscent(face) - y0};
        }
        SDL_FreeSurface(surface);
    }
    // Stored even when nothing was placed, so a blank glyph is not rasterised again.
    return &_glyphs.emplace(key, glyph).first->second;
}

}  // namespace engine
