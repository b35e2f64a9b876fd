// What broken shaders and textures do: a message that names the program or file and what
// went wrong, and a visible magenta stand-in instead of a black or empty picture.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/render/render_target.h"
#include "engine/render/shader_sources.h"
#include "engine/render/texture.h"
#include "gl_context.h"

namespace {

using namespace engine;

class Failures : public cqtest::GlTest {
  protected:
    // Draws one big unit box in front of the camera and returns the centre pixel.
    glm::u8vec4 DrawBox(Material& material) {
        const GpuMesh& box = renderer->ShapeMesh(MeshShape::Box, {{4, 4, 4}, 0, 0});
        DrawList list;
        // The box is 4 units wide and centred at depth 6, so its near face is at depth 4 and
        // covers the centre of the view.
        list.AddMesh(box, material, glm::translate(glm::mat4(1), glm::vec3(0, 0, 6)));
        CameraView view;
        view.projection =
            CameraProjection({0, 0, 0}, glm::quat(1, 0, 0, 0), {}, glm::vec2(width, height));
        view.clear = ClearMode::SolidColor;
        view.backgroundColor = {0, 0, 0, 1};
        // ReadFramebuffer has to see what was just drawn, so the window's own framebuffer is bound
        // first in case a render target was left bound.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        renderer->BeginFrame(window->DrawableSize());
        renderer->DrawView(view, LightSet{}, Environment{}, list, glm::vec2(width, height));
        Bitmap image = ReadFramebuffer(window->DrawableSize());
        return image.At(width / 2, height / 2);
    }
};

TEST_F(Failures, ABrokenShaderIsNamedAndDrawsMagenta) {
    LogCapture log;
    const char* broken =
        "#version 300 es\nprecision mediump float;\nout vec4 c;\n"
        "void main() { c = vec4(undefinedThing, 1.0); }\n";
    // The vertex source is the regular one, so the failure can come only from the undeclared name
    // in the fragment source.
    EXPECT_FALSE(renderer->RebuildWorldPrograms(shaders::kWorldVertex, broken));
    EXPECT_TRUE(renderer->UsingErrorProgram());
    EXPECT_TRUE(log.ContainsError("shader 'lit'"));
    EXPECT_TRUE(log.ContainsError("fragment stage does not compile"));
    EXPECT_TRUE(log.ContainsError("undefinedThing")) << "the driver's message is passed on";
    EXPECT_TRUE(log.ContainsError("magenta"));
    auto material = Material::Make("any", {0.2f, 0.6f, 0.2f, 1});
    glm::u8vec4 pixel = DrawBox(*material);
    EXPECT_EQ(pixel, glm::u8vec4(255, 0, 255, 255));
}

TEST_F(Failures, WorkingShadersDrawTheMaterial) {
    auto material = Material::Make("green", {0.2f, 0.8f, 0.2f, 1}, Shading::Unlit);
    glm::u8vec4 pixel = DrawBox(*material);
    // Unlit shading leaves the colour as given: 0.8 * 255 = 204 and 0.2 * 255 = 51, with 2 to
    // spare for rounding.
    EXPECT_NEAR(pixel.g, 204, 2);
    EXPECT_NEAR(pixel.r, 51, 2);
}

TEST_F(Failures, AMissingTextureIsNamedAndShowsTheChecker) {
    LogCapture log;
    std::shared_ptr<Texture> texture = Texture::Load("/nonexistent/stripes.png");
    // A failed load still returns a texture, so callers can draw with it and ask IsMissing when
    // they need to know.
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(texture->IsMissing());
    EXPECT_TRUE(log.ContainsError("texture '/nonexistent/stripes.png' failed to load"));
    EXPECT_TRUE(log.ContainsError("missing-texture checker"));
    auto material = Material::Make("textured", {1, 1, 1, 1}, Shading::Unlit);
    material->texture = TextureRef(texture);
    glm::u8vec4 pixel = DrawBox(*material);
    // The centre pixel may fall on either square of the checker, so both colours are accepted. The
    // white unlit material leaves them unchanged.
    bool magenta = pixel == glm::u8vec4(255, 0, 255, 255);
    bool dark = pixel == glm::u8vec4(20, 0, 20, 255);
    EXPECT_TRUE(magenta || dark) << "got " << int(pixel.r) << "," << int(pixel.g) << ","
                                 << int(pixel.b);
}

TEST_F(Failures, ATextureThatIsNotAPngIsRefusedToo) {
    std::string path = ::testing::TempDir() + "not_a_png.png";
    std::FILE* file = std::fopen(path.c_str(), "w");
    // The name ends in .png but the content is plain text, so the refusal must come from reading
    // the data.
    std::fputs("this is text", file);
    std::fclose(file);
    LogCapture log;
    EXPECT_TRUE(Texture::Load(path)->IsMissing());
    EXPECT_TRUE(log.ContainsError(path));
}

TEST_F(Failures, PngRoundTrip) {
    Bitmap picture(5, 3, {10, 20, 30, 255});
    // The last pixel differs in all four channels. Its alpha of 128 would expose a writer that
    // drops alpha or multiplies it into the colour, which would turn 200 into about 100.
    picture.Set(4, 2, {200, 100, 50, 128});
    std::string path = ::testing::TempDir() + "round_trip.png";
    std::string error;
    ASSERT_TRUE(WritePng(path, picture, &error)) << error;
    Bitmap back;
    ASSERT_TRUE(ReadPng(path, &back, &error)) << error;
    EXPECT_EQ(back.width, 5);
    EXPECT_EQ(back.height, 3);
    EXPECT_EQ(back.pixels, picture.pixels);
    EXPECT_FALSE(WritePng("/nonexistent/folder/x.png", picture, &error));
    EXPECT_NE(error.find("/nonexistent/folder/x.png"), std::string::npos) << error;
}

}  // namespace
