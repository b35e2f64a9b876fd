// Textures sample their full-size picture on screen and get their mipmap chain only once
// a world surface draws them: a shrunken far surface then blends its texels rather than
// picking one, and later picture changes reach every level.
#include <gtest/gtest.h>

#include "engine/render/texture.h"
#include "gl_context.h"

namespace {

using namespace engine;

class TextureSampling : public cqtest::GlTest {
  protected:
    static GLint MinFilter(GLuint handle) {
        GLint filter = 0;
        glBindTexture(GL_TEXTURE_2D, handle);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
        return filter;
    }
    // The colour of the 1 x 1 level (the average of the picture) when the chain exists.
    static glm::u8vec4 SmallestLevel(GLuint handle, int levels) {
        GLuint framebuffer = 0;
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, handle,
                               levels - 1);
        glm::u8vec4 pixel(0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
            glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
        return pixel;
    }
    static Bitmap Checker(glm::u8vec4 a, glm::u8vec4 b) {
        Bitmap image(8, 8);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x)
                image.Set(x, y, (x + y) % 2 == 0 ? a : b);
        }
        return image;
    }
};

TEST_F(TextureSampling, ScreenUseSamplesOneLevelAndWorldUseBuildsTheChain) {
    auto texture = Texture::FromBitmap(Checker({255, 255, 255, 255}, {0, 0, 0, 255}), "checker");
    GLuint screen = texture->Handle();
    ASSERT_NE(screen, 0u);
    EXPECT_EQ(MinFilter(screen), GL_LINEAR) << "no mipmaps until a world surface needs them";
    EXPECT_EQ(texture->MipmappedHandle(), screen) << "the same GL texture";
    EXPECT_EQ(MinFilter(screen), GL_LINEAR_MIPMAP_LINEAR);
    glm::u8vec4 average = SmallestLevel(screen, 4);
    EXPECT_NEAR(average.r, 128, 16) << "the 1 x 1 level blends black and white";
}

TEST_F(TextureSampling, ChangedPicturesReachTheSmallerLevels) {
    auto texture = Texture::FromBitmap(Checker({0, 0, 0, 255}, {0, 0, 0, 255}), "black");
    GLuint handle = texture->MipmappedHandle();
    Bitmap red = Checker({255, 0, 0, 255}, {255, 0, 0, 255});
    texture->UpdateRegion(0, 0, 8, 8, red.pixels.data());
    EXPECT_GT(SmallestLevel(handle, 4).r, 240);
}

TEST_F(TextureSampling, NearestAndAlphaTexturesHaveNoChain) {
    auto nearest = Texture::FromBitmap(Checker({255, 0, 0, 255}, {0, 0, 255, 255}), "pixels",
                                       TextureFilter::Nearest);
    EXPECT_EQ(MinFilter(nearest->MipmappedHandle()), GL_NEAREST);
    auto atlas = Texture::AlphaTexture(64, 64, "glyphs");
    EXPECT_EQ(MinFilter(atlas->MipmappedHandle()), GL_LINEAR);
}

}  // namespace
