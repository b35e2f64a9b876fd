// Offscreen framebuffers and colour read-back.
#include "engine/render/render_target.h"

#include "engine/core/format.h"

namespace engine {

// Owns one framebuffer with a colour and a depth renderbuffer, and copies a bound framebuffer's
// pixels into a Bitmap. Create builds the three GL objects, Bind makes them the draw target, and
// ReadFramebuffer then reads whatever framebuffer is bound, so the caller binds first. Setting the
// viewport is left to the caller.
RenderTarget::~RenderTarget() {
    Release();
}

void RenderTarget::Release() {
    if (_framebuffer != 0)
        glDeleteFramebuffers(1, &_framebuffer);
    if (_color != 0)
        glDeleteRenderbuffers(1, &_color);
    if (_depth != 0)
        glDeleteRenderbuffers(1, &_depth);
    _framebuffer = _color = _depth = 0;
    _size = {0, 0};
}

bool RenderTarget::Create(glm::ivec2 size, std::string* error) {
    // Starting from empty means a failed Create leaves the target invalid instead of keeping its
    // former size.
    Release();
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    if (size.x <= 0 || size.y <= 0 || size.x > maxSize || size.y > maxSize) {
        if (error != nullptr) {
            *error = Format(
                "an offscreen target of {0} x {1} pixels is not possible (the GL "
                "allows 1 to {2} per side)",
                size.x, size.y, maxSize);
        }
        return false;
    }
    glGenRenderbuffers(1, &_color);
    glBindRenderbuffer(GL_RENDERBUFFER, _color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glGenRenderbuffers(1, &_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, _depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // The completeness check asks about the bound framebuffer, so unbinding has to come after it.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        if (error != nullptr) {
            *error = Format("the offscreen target of {0} x {1} is incomplete (status {2})", size.x,
                            size.y, status);
        }
        Release();
        return false;
    }
    _size = size;
    return true;
}

void RenderTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
}

Bitmap ReadFramebuffer(glm::ivec2 size) {
    Bitmap image(size.x, size.y);
    // Rows are packed without padding: an alignment of 8 would stretch a 3-pixel row from 12 to 16
    // bytes and overrun the bitmap.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    image.FlipVertically();
    // Alpha sits at bytes 3, 7, 11 and so on.
    for (size_t i = 3; i < image.pixels.size(); i += 4)
        image.pixels[i] = 255;
    return image;
}

}  // namespace engine
