// Test fixtures that draw: an offscreen window (SDL's offscreen driver, no display) with a
// GL ES context, and either a bare renderer or a whole engine with its render module.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "engine/core/engine.h"
#include "engine/platform/sdl_window.h"
#include "engine/render/bitmap.h"
#include "engine/render/render_module.h"
#include "engine/render/renderer.h"

namespace cqtest {

// Sets up and tears down everything a drawing test needs, and offers small measures for judging
// the result. One fixture pairs a window with a bare renderer; the other adds an engine, a scene
// and a render module, and takes pictures on request. In both, the window supplies the GL context,
// so it is opened first and released last.
inline std::unique_ptr<engine::SdlWindow> OpenTestWindow(int width, int height) {
    engine::WindowSettings settings;
    settings.offscreen = true;
    settings.hidden = true;
    settings.width = width;
    settings.height = height;
    settings.vsync = false;
    std::string error;
    auto window = engine::SdlWindow::Open(settings, &error);
    // A fatal assertion can't be used in a function that returns a value, so the failure is
    // recorded here and the fixtures stop on the null window themselves.
    EXPECT_NE(window, nullptr) << error;
    return window;
}

// Writes the picture to $CQ_TEST_SCREENSHOTS/NAME.png when that folder is set, to look at.
inline void KeepPicture(const engine::Bitmap& image, const std::string& name) {
    if (const char* folder = std::getenv("CQ_TEST_SCREENSHOTS")) {
        engine::WritePng(std::string(folder) + "/" + name + ".png", image, nullptr);
    }
}

inline int DistinctColors(const engine::Bitmap& image) {
    std::set<uint32_t> colors;
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        // Packs red, green and blue into one number and leaves alpha out, so pixels that differ
        // only in alpha count once: (10, 20, 30) becomes 1971210.
        colors.insert(image.pixels[i] | image.pixels[i + 1] << 8 | image.pixels[i + 2] << 16);
    }
    return static_cast<int>(colors.size());
}

inline int ColorDistance(glm::u8vec4 a, glm::u8vec4 b) {
    // The bytes are promoted to int before subtracting, so differences don't wrap. The result runs
    // from 0 to 765, and alpha is ignored.
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

class GlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window = OpenTestWindow(width, height);
        ASSERT_NE(window, nullptr);
        renderer = std::make_unique<engine::Renderer>();
        std::string error;
        ASSERT_TRUE(renderer->Init({}, &error)) << error;
    }
    void TearDown() override {
        // The renderer goes before the window because its GL objects need a live context to be
        // deleted.
        renderer.reset();
        window.reset();
    }

    int width = 270;
    int height = 585;
    std::unique_ptr<engine::SdlWindow> window;
    std::unique_ptr<engine::Renderer> renderer;
};

// A headless engine whose render module draws offscreen at `screen` pixels.
class RenderEngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The window can be tiny because the picture's size comes from the engine's screen size,
        // not from the window.
        window = OpenTestWindow(16, 16);
        ASSERT_NE(window, nullptr);
        engine.input.screenSize = screen;
        std::string error;
        ASSERT_TRUE(module.StartRenderer({}, &error)) << error;
        // Stepping the engine then draws nothing by itself; tests ask for a picture when they want
        // one.
        module.SetDrawEveryFrame(false);
    }
    void TearDown() override {
        // Scene objects may hold GPU resources, so they are unloaded while the renderer and its
        // context still exist.
        engine.scenes.UnloadAll();
        module.StopRenderer();
        window.reset();
    }
    engine::GameObject* Make(const char* name, glm::vec3 position = glm::vec3(0)) {
        engine::GameObject* object = engine.CreateGameObject(name, scene);
        object->transform->SetPosition(position);
        return object;
    }
    engine::Bitmap Picture() {
        engine::Bitmap image;
        std::string error;
        EXPECT_TRUE(module.RenderToImage(1, &image, &error)) << error;
        return image;
    }

    glm::vec2 screen{270, 585};
    std::unique_ptr<engine::SdlWindow> window;
    // Members are built in declaration order, so the engine must stay above the scene and module
    // references that are initialised from it.
    engine::Engine engine;
    engine::Scene& scene = engine.scenes.CreateScene("render test");
    engine::RenderModule& module = engine.GetOrAddModule<engine::RenderModule>();
};

}  // namespace cqtest
