// The application's frame loop over a backend: runs frames until the engine is asked to
// quit or a frame or time limit is reached, then writes the screenshot (if one was asked
// for) and sends the quit notice. The command line maps onto AppOptions:
//
//   --headless            headless = true
//   --frames N            frames = N
//   --seconds S           seconds = S (game time)
//   --screenshot PATH     screenshotPath = PATH (a PNG of the last frame, also headless)
//
//   engine::AppOptions app;  app.headless = options.headless; ...
//   int code = engine::RunApp(engine, app);   // 0, or 1 after a logged reason
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/platform/sdl_window.h"

namespace engine {

class Engine;
class AppBackend;

struct AppOptions {
    bool headless = false;
    std::optional<int> frames;
    std::optional<float> seconds;
    std::string screenshotPath;
    int screenshotSuperSize = 1;
    WindowSettings window;
    // Off: the window ignores pointers, keys and notices (a replay feeds them); closing it
    // still quits.
    bool liveInput = true;
    glm::vec2 headlessScreenSize{1080, 2340};
    // A headless run without a limit stops after this many frames instead of running
    // forever.
    int headlessFrameCap = 600;
};

// The backend the options ask for: headless frames or a window.
std::unique_ptr<AppBackend> MakeBackend(const AppOptions& options);
// Runs on the backend the options ask for. Returns the process exit code.
int RunApp(Engine& engine, const AppOptions& options);
// Runs with a backend of the caller's choosing: tests, or a backend that wraps the one
// MakeBackend gives (the autoplay player's hands, a recording, a replay).
int RunApp(Engine& engine, AppBackend& backend, const AppOptions& options);

}  // namespace engine
