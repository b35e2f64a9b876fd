// A 2D texture: its picture lives on the CPU until the renderer first binds it, so
// textures (and the sprites built on them) can be made and measured in headless runs
// with no GL context. A texture that fails to load becomes a loud magenta checker with a
// logged reason rather than a black or invisible surface.
#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "engine/render/bitmap.h"
#include "engine/render/gl.h"

namespace engine {

enum class TextureFilter { Linear, Nearest };
enum class TextureWrap { Clamp, Repeat };

class Texture {
  public:
    // Takes the picture; nothing touches GL yet.
    static std::shared_ptr<Texture> FromBitmap(Bitmap image, std::string name = "",
                                               TextureFilter filter = TextureFilter::Linear,
                                               TextureWrap wrap = TextureWrap::Clamp);
    // Loads a PNG. On failure logs an error naming the file and why, and returns the
    // missing-texture checker (IsMissing() is then true) so the problem shows on screen.
    static std::shared_ptr<Texture> Load(const std::string& path,
                                         TextureWrap wrap = TextureWrap::Clamp);
    // The shared 1x1 white texture used when a material has none.
    static const std::shared_ptr<Texture>& White();
    // A magenta and black checker: what a missing texture looks like.
    static std::shared_ptr<Texture> MissingPattern(std::string name);

    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return _width; }
    int Height() const { return _height; }
    const std::string& Name() const { return _name; }
    bool IsMissing() const { return _missing; }

    // The GL texture, uploaded on first use in the current context, sampled from its
    // full-size picture alone: the screen UI draws pictures near their own size, and the
    // mipmap chain would cost start-up time (a software GL builds it with a draw per
    // level) and a second texture fetch per pixel. Needs a current context; returns 0
    // without one.
    GLuint Handle();
    // The same texture with its mipmap chain (built on first call), for surfaces in the
    // world that shrink with distance. Nearest-filtered and alpha textures have none.
    GLuint MipmappedHandle();

    // Replaces the picture (same or different size). Used by the glyph atlas and by code
    // that draws its own icons.
    void SetBitmap(Bitmap image);
    // Updates part of the texture from RGBA rows (single-channel rows for an alpha
    // texture), in the CPU copy and, when uploaded, on the GPU. Row 0 is y.
    void UpdateRegion(int x, int y, int w, int h, const uint8_t* pixels);

    // Single-channel coverage texture, sampled as white with alpha (the glyph atlas).
    static std::shared_ptr<Texture> AlphaTexture(int width, int height, std::string name);

    // A spot of the picture that is opaque white (the glyph pages keep one), so flat
    // colour can be drawn with this texture in the same batch as its pictures.
    void SetSolidSpot(glm::vec2 uv) {
        _solidSpot = uv;
        _hasSolidSpot = true;
    }
    bool SolidSpot(glm::vec2* uv) const {
        *uv = _solidSpot;
        return _hasSolidSpot;
    }

  private:
    Texture() = default;
    void Release();

    std::string _name;
    int _width = 0;
    int _height = 0;
    TextureFilter _filter = TextureFilter::Linear;
    TextureWrap _wrap = TextureWrap::Clamp;
    bool _missing = false;
    bool _alpha = false;
    Bitmap _pending;  // the picture; kept for uploads into later contexts
    GLuint _handle = 0;
    unsigned _generation = 0;
    bool _mipmapped = false;  // the uploaded texture has its mipmap chain
    bool _hasSolidSpot = false;
    glm::vec2 _solidSpot{0};
};

}  // namespace engine
