// The offscreen portrait window the frame benchmarks draw into: a phone's 1080x2340, no
// vsync, so a frame's time is the work it takes.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/platform/sdl_window.h"

namespace benchrun {

inline std::unique_ptr<engine::SdlWindow> OpenPortraitWindow(std::string* error) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::WindowSettings settings;
    settings.offscreen = true;
    settings.hidden = true;
    settings.vsync = false;
    settings.resizable = false;
    settings.highDpi = false;
    settings.width = 1080;
    settings.height = 2340;
    return engine::SdlWindow::Open(settings, error);
}

}  // namespace benchrun
