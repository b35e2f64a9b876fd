// Lays the icons out in a grid, draws names through SDL2_ttf and writes the PNG through
// libpng's simplified API.
#include "engine/ui/icons/contact_sheet.h"

#include <SDL2/SDL_ttf.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/format.h"

namespace engine {

namespace {

// Builds the whole sheet in memory as an opaque RGBA buffer and saves it at the end.
// WriteContactSheet first looks up every name, because the widest and the tallest icon set the one
// cell size of the grid, then paints checkerboard, icon and label cell by cell and hands the
// pixels to libpng. The drawing helpers reach the buffer through Sheet::Blend, which clips to the
// sheet, so they need no bounds checks of their own.
constexpr int kColumns = 8;
constexpr int kLabelHeight = 26;
constexpr int kPadding = 12;
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct Sheet {
    int width, height;
    std::vector<uint8_t> rgba;

    // Mixes one RGBA pixel over the sheet by its straight alpha. The target's alpha byte is left
    // alone and so keeps the 255 the sheet was filled with. A source of 200 with alpha 128 over
    // 100 gives 200 * 0.502 + 100 * 0.498, rounded to 150.
    void Blend(int x, int y, const uint8_t* source, float opacity = 1) {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return;
        uint8_t* target = rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
        float a = static_cast<float>(source[3]) / 255.0f * opacity;
        for (int c = 0; c < 3; ++c)
            target[c] = static_cast<uint8_t>(std::lround(source[c] * a + target[c] * (1 - a)));
    }
    void FillRect(int x0, int y0, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
        uint8_t colour[4] = {r, g, b, 255};
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                Blend(x, y, colour);
    }
};

void DrawChecker(Sheet& sheet, int x0, int y0, int w, int h) {
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The squares are counted from the box's own corner, so every cell starts with a dark
            // one: in the first row x 0 to 11 is dark, 12 to 23 light.
            bool dark = ((x / 12) + (y / 12)) % 2 == 0;
            uint8_t v = dark ? 150 : 176;
            uint8_t colour[4] = {v, static_cast<uint8_t>(v + 8), static_cast<uint8_t>(v + 22), 255};
            sheet.Blend(x0 + x, y0 + y, colour);
        }
    }
}

// Draws IMAGE into a W x H box, stretching only its middle as a nine-slice image does.
void DrawSliced(Sheet& sheet, const SpriteImage& image, int x0, int y0, int w, int h) {
    const SliceBorders& b = image.border;
    // Maps a target position back to an image position: the two borders copy one to one, the
    // middle is scaled. With size 200, borders of 10 and an image of 60, 195 maps to 55 and 100 to
    // 10 + 90 * 40 / 180 = 30. At the image's own size and without borders each position maps to
    // itself.
    auto source = [](int target, int size, int low, int high, int imageSize) {
        if (target < low)
            return target;
        if (target >= size - high)
            return imageSize - (size - target);
        int middle = std::max(1, size - low - high);
        int imageMiddle = std::max(1, imageSize - low - high);
        return low + (target - low) * imageMiddle / middle;
    };
    for (int y = 0; y < h; ++y) {
        int sy = std::clamp(source(y, h, b.top, b.bottom, image.height), 0, image.height - 1);
        for (int x = 0; x < w; ++x) {
            int sx = std::clamp(source(x, w, b.left, b.right, image.width), 0, image.width - 1);
            sheet.Blend(x0 + x, y0 + y, image.Pixel(sx, sy));
        }
    }
}

void DrawLabel(Sheet& sheet, TTF_Font* font, const std::string& text, int centreX, int y) {
    if (font == nullptr)
        return;
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{30, 38, 56, 255});
    if (rendered == nullptr)
        return;
    // Converted so that the bytes lie in memory as R, G, B, A, the order Blend reads.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (surface == nullptr)
        return;
    int x0 = centreX - surface->w / 2;
    for (int row = 0; row < surface->h; ++row) {
        // Rows are stepped by pitch, not by w * 4, because a surface may pad its rows.
        const auto* line = static_cast<const uint8_t*>(surface->pixels) + row * surface->pitch;
        for (int col = 0; col < surface->w; ++col)
            sheet.Blend(x0 + col, y + row, line + col * 4);
    }
    SDL_FreeSurface(surface);
}

}  // namespace

bool WriteContactSheet(IconSet& icons, const std::string& path, std::string* error,
                       const std::vector<std::string>& only) {
    std::vector<const SpriteImage*> images;
    std::vector<std::string> names = only.empty() ? icons.Names() : only;
    int cellWidth = 0, iconHeight = 0;
    // Nothing is drawn until every name is found, so an unknown one returns before the file is
    // touched.
    for (const std::string& name : names) {
        const SpriteImage* image = icons.Find(name, error);
        if (image == nullptr)
            return false;
        images.push_back(image);
        cellWidth = std::max(cellWidth, image->width + 2 * kPadding);
        iconHeight = std::max(iconHeight, image->height);
    }
    int cellHeight = iconHeight + kLabelHeight + 2 * kPadding;
    int columns = std::min(kColumns, static_cast<int>(images.size()));
    // Rounds up, so a part-filled last row still gets its space: 17 icons in 8 columns make (17 +
    // 7) / 8 = 3 rows.
    int rows = (static_cast<int>(images.size()) + columns - 1) / columns;
    Sheet sheet{columns * cellWidth, rows * cellHeight, {}};
    sheet.rgba.assign(static_cast<size_t>(sheet.width) * sheet.height * 4, 255);
    sheet.FillRect(0, 0, sheet.width, sheet.height, 238, 241, 246);

    // True only when this call started SDL2_ttf; if the program already runs it, it must stay
    // running afterwards.
    bool ttfStarted = TTF_WasInit() == 0 && TTF_Init() == 0;
    TTF_Font* font = TTF_WasInit() != 0 ? TTF_OpenFont(kFont, 14) : nullptr;

    for (size_t i = 0; i < images.size(); ++i) {
        const SpriteImage& image = *images[i];
        int cx = static_cast<int>(i % columns) * cellWidth;
        int cy = static_cast<int>(i / columns) * cellHeight;
        int boxWidth = cellWidth - 2 * kPadding;
        DrawChecker(sheet, cx + kPadding, cy + kPadding, boxWidth, iconHeight);
        int y = cy + kPadding + (iconHeight - image.height) / 2;
        if (image.border.IsEmpty()) {
            int x = cx + (cellWidth - image.width) / 2;
            DrawSliced(sheet, image, x, y, image.width, image.height);
        } else {
            // Frames: stretched to the whole box, which also shows that they slice cleanly.
            DrawSliced(sheet, image, cx + kPadding, y, boxWidth, image.height);
        }
        DrawLabel(sheet, font, names[i], cx + cellWidth / 2, cy + kPadding + iconHeight + 5);
    }
    if (font != nullptr)
        TTF_CloseFont(font);
    // Comes after TTF_CloseFont, since a font must not outlive the library.
    if (ttfStarted)
        TTF_Quit();

    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(sheet.width);
    png.height = static_cast<png_uint_32>(sheet.height);
    png.format = PNG_FORMAT_RGBA;
    // The row stride of 0 tells libpng that rows are tightly packed, as they are in Sheet.
    if (png_image_write_to_file(&png, path.c_str(), 0, sheet.rgba.data(), 0, nullptr) == 0) {
        if (error != nullptr)
            *error = Format("cannot write the icon sheet '{0}': {1}", path, png.message);
        png_image_free(&png);
        return false;
    }
    return true;
}

}  // namespace engine
