// The headless backend: no window and no events, frames of exactly 1/60 s. Input comes
// from tests or the autoplay bot through engine.input. When the run is to end with a
// screenshot, it opens a GL context through SDL's offscreen driver (no display needed)
// and the renderer draws only the frames that are captured.
#pragma once

#include <memory>

#include "engine/platform/app_backend.h"
#include "engine/platform/sdl_window.h"

namespace engine {

struct HeadlessSettings {
    bool offscreenRenderer = false;  // start a renderer for screenshots
    glm::vec2 screenSize{1080, 2340};
};

class HeadlessBackend final : public AppBackend {
  public:
    explicit HeadlessBackend(HeadlessSettings settings = {}) : _settings(settings) {}

    bool Init(Engine& engine, std::string* error) override;
    float NewFrame(Engine& engine) override;
    void Render(Engine&) override {}
    void Shutdown(Engine& engine) override;

  private:
    HeadlessSettings _settings;
    std::unique_ptr<SdlWindow> _window;
};

}  // namespace engine
