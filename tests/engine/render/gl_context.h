// Test fixture: an offscreen window (SDL's offscreen driver, no display) with a GL ES
// context and a started renderer, for tests that draw.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/platform/sdl_window.h"
#include "engine/render/renderer.h"

namespace engine::testing {

class GlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        WindowSettings settings;
        settings.offscreen = true;
        settings.hidden = true;
        settings.width = width;
        settings.height = height;
        settings.vsync = false;
        std::string error;
        window = SdlWindow::Open(settings, &error);
        ASSERT_NE(window, nullptr) << error;
        renderer = std::make_unique<Renderer>();
        ASSERT_TRUE(renderer->Init({}, &error)) << error;
    }
    void TearDown() override {
        renderer.reset();
        window.reset();
    }

    int width = 270;
    int height = 585;
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<Renderer> renderer;
};

}  // namespace engine::testing
