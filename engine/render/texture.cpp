// Lazy GL upload of pictures, the white default and the missing-texture checker.
#include "engine/render/texture.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

// Keeps a picture in CPU memory and uploads it to GL when Handle is first called. SetBitmap
// replaces the picture and drops the uploaded texture, so the next Handle uploads again, while
// UpdateRegion patches both copies in place. A GL name counts only in the context generation that
// created it; after a change of generation Handle makes a new one from the CPU copy.
// MipmappedHandle builds on Handle and adds the mipmap chain once per upload.
std::shared_ptr<Texture> Texture::FromBitmap(Bitmap image, std::string name, TextureFilter filter,
                                             TextureWrap wrap) {
    std::shared_ptr<Texture> texture(new Texture());
    texture->_name = std::move(name);
    texture->_filter = filter;
    texture->_wrap = wrap;
    texture->SetBitmap(std::move(image));
    return texture;
}

std::shared_ptr<Texture> Texture::AlphaTexture(int width, int height, std::string name) {
    std::shared_ptr<Texture> texture(new Texture());
    texture->_name = std::move(name);
    texture->_alpha = true;
    texture->_width = width;
    texture->_height = height;
    // One byte per pixel, all clear; kept in an RGBA-sized image only by width here.
    texture->_pending.width = width;
    texture->_pending.height = height;
    // The cast comes before the multiplication, so the product is computed as size_t and cannot
    // overflow int.
    texture->_pending.pixels.assign(static_cast<size_t>(width) * height, 0);
    return texture;
}

std::shared_ptr<Texture> Texture::Load(const std::string& path, TextureWrap wrap) {
    Bitmap image;
    std::string error;
    if (!ReadPng(path, &image, &error)) {
        Debug::LogErrorFormat(
            "texture '{0}' failed to load ({1}); drawing the magenta "
            "missing-texture checker in its place. Check the file exists "
            "and is a PNG.",
            path, error);
        return MissingPattern(path);
    }
    return FromBitmap(std::move(image), path, TextureFilter::Linear, wrap);
}

// Created on the first call and then shared by every caller, so changing its picture would change
// it for all of them.
const std::shared_ptr<Texture>& Texture::White() {
    static const std::shared_ptr<Texture> white =
        FromBitmap(Bitmap(1, 1, {255, 255, 255, 255}), "white", TextureFilter::Nearest);
    return white;
}

std::shared_ptr<Texture> Texture::MissingPattern(std::string name) {
    Bitmap image(8, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Squares are 2x2 pixels: (1, 0) sums to 0 and is magenta, (2, 0) sums to 1 and is
            // dark. Four squares per side, an even number, let the pattern repeat without a seam.
            bool on = ((x / 2) + (y / 2)) % 2 == 0;
            image.Set(x, y, on ? glm::u8vec4(255, 0, 255, 255) : glm::u8vec4(20, 0, 20, 255));
        }
    }
    auto texture =
        FromBitmap(std::move(image), std::move(name), TextureFilter::Nearest, TextureWrap::Repeat);
    texture->_missing = true;
    return texture;
}

Texture::~Texture() {
    Release();
}

void Texture::Release() {
    // A name from an earlier context is forgotten, not deleted, because the same number may belong
    // to another texture in the current one.
    if (_handle != 0 && _generation == gl::ContextGeneration())
        glDeleteTextures(1, &_handle);
    _handle = 0;
    _generation = 0;
}

void Texture::SetBitmap(Bitmap image) {
    // The size is read before the move empties the bitmap.
    _width = image.width;
    _height = image.height;
    _pending = std::move(image);
    Release();
}

GLuint Texture::Handle() {
    unsigned generation = gl::ContextGeneration();
    // Generation 0 stands for no context, so no GL call is made.
    if (generation == 0)
        return 0;
    if (_handle != 0 && _generation == generation)
        return _handle;
    _handle = 0;
    glGenTextures(1, &_handle);
    _generation = generation;
    glBindTexture(GL_TEXTURE_2D, _handle);
    // Rows are tightly packed. Under the default alignment of 4, a single-channel row 5 pixels
    // wide would be read as 8 bytes, skewing the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (_alpha) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, _width, _height, 0, GL_RED, GL_UNSIGNED_BYTE,
                     _pending.pixels.data());
        // The stored byte feeds alpha while the colour channels read as one, so a byte of 255
        // samples as opaque white and 0 as fully transparent white.
        const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, swizzle[0]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, swizzle[1]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, swizzle[2]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, swizzle[3]);
    } else {
        // With no pixels, a null pointer still allocates the storage but leaves its contents
        // undefined.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, _width, _height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     _pending.pixels.empty() ? nullptr : _pending.pixels.data());
    }
    bool nearest = _filter == TextureFilter::Nearest;
    // A new upload has level 0 alone, so the flag is cleared for MipmappedHandle to build the
    // chain again. The minifying filter must be set too: GL's default expects mipmaps and would
    // leave the texture incomplete.
    _mipmapped = false;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
    GLint wrap = _wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // The CPU copy stays: a later context (a new window, a test's fresh context) uploads
    // it again. Our textures are small icons and atlases, so this costs little.
    return _handle;
}

GLuint Texture::MipmappedHandle() {
    GLuint handle = Handle();
    // A picture one pixel wide or high also stays without a chain, as do nearest-filtered and
    // alpha textures; the caller then gets the plain handle.
    bool wanted = _filter != TextureFilter::Nearest && !_alpha && _width > 1 && _height > 1;
    if (handle == 0 || _mipmapped || !wanted)
        return handle;
    // Handle returns early without binding when the texture is already uploaded, so it is bound
    // here before its chain is built.
    glBindTexture(GL_TEXTURE_2D, handle);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    _mipmapped = true;
    return handle;
}

// The rectangle must lie inside the texture, and pixels must hold w * h * channels bytes with no
// padding between rows.
void Texture::UpdateRegion(int x, int y, int w, int h, const uint8_t* pixels) {
    // Keep the CPU copy in step so a later re-upload has every glyph.
    const int channels = _alpha ? 1 : 4;
    for (int row = 0; row < h; ++row) {
        // Source rows are w pixels apart, destination rows _width apart. For RGBA at x 3, y 2 in a
        // texture 64 wide, row 1 lands at byte (3 * 64 + 3) * 4 = 780.
        const uint8_t* from = pixels + static_cast<size_t>(row) * w * channels;
        std::copy(from, from + static_cast<size_t>(w) * channels,
                  _pending.pixels.begin() + (static_cast<size_t>(y + row) * _width + x) * channels);
    }
    if (_handle == 0 || _generation != gl::ContextGeneration())
        return;  // uploaded later
    glBindTexture(GL_TEXTURE_2D, _handle);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, _alpha ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE,
                    pixels);
    // The update above touches level 0 alone, so the smaller levels would keep showing the old
    // picture without a rebuild.
    if (_mipmapped)
        glGenerateMipmap(GL_TEXTURE_2D);
}

}  // namespace engine
