// An offscreen colour + depth framebuffer, for captures larger than the window (the
// screenshot resolution multiplier) and for tests. The window's own framebuffer is target 0.
#pragma once

#include <glm/vec2.hpp>
#include <string>

#include "engine/render/bitmap.h"
#include "engine/render/gl.h"

namespace engine {

class RenderTarget {
  public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // Makes (or remakes) the target at this pixel size. Returns false with a reason when
    // the size is beyond what the GL allows or the framebuffer is incomplete.
    bool Create(glm::ivec2 size, std::string* error);
    void Bind() const;
    glm::ivec2 Size() const { return _size; }
    bool IsValid() const { return _framebuffer != 0; }

  private:
    void Release();

    GLuint _framebuffer = 0;
    GLuint _color = 0;
    GLuint _depth = 0;
    glm::ivec2 _size{0};
};

// Reads the currently bound framebuffer's colour into a picture (top row first), alpha
// forced opaque.
Bitmap ReadFramebuffer(glm::ivec2 size);

}  // namespace engine
