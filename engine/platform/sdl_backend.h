// The desktop backend: an SDL window with its GL context, events through SdlInput, the
// renderer started on the window, frames timed by the wall clock and presented with vsync.
// F11 toggles fullscreen. The drawable size (pixels, high-DPI aware) is the engine's
// screen size and follows the window when it is resized. At shutdown the log gives the
// mean and slowest wall-clock frame of the run after the first one on screen. Without LIVEINPUT
// (a replay shows in the window) pointers, keys and notices are ignored: only closing the
// window and F11 still act.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/platform/app_backend.h"
#include "engine/platform/sdl_input.h"
#include "engine/platform/sdl_window.h"

namespace engine {

class SdlBackend final : public AppBackend {
  public:
    explicit SdlBackend(WindowSettings settings = {}, bool liveInput = true)
        : _settings(std::move(settings)), _liveInput(liveInput) {}

    bool Init(Engine& engine, std::string* error) override;
    float NewFrame(Engine& engine) override;
    void Render(Engine& engine) override;
    void Shutdown(Engine& engine) override;

    SdlWindow* Window() const { return _window.get(); }
    SdlInput& Input() { return _input; }
    int FramesPresented() const { return _presented; }

  private:
    WindowSettings _settings;
    bool _liveInput;
    std::unique_ptr<SdlWindow> _window;
    SdlInput _input;
    uint64_t _lastCounter = 0;
    int _presented = 0;
    // Frames after the first on screen, whose start-up cost would skew the figure.
    int _timedFrames = 0;
    double _timedSeconds = 0;
    double _slowestSeconds = 0;
};

}  // namespace engine
