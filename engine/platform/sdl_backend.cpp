// Desktop backend: window, events, wall-clock frame times, presentation.
#include "engine/platform/sdl_backend.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/render/render_module.h"

namespace engine {

namespace {
// Set while the program's statics are made, before main: the start of "start-up time".
const std::chrono::steady_clock::time_point kProgramStart = std::chrono::steady_clock::now();
}  // namespace

// Opens the window first, since its GL context must be current before the renderer starts on it. A
// failure at either step leaves _window null and returns false, with the reason passed through
// error.
bool SdlBackend::Init(Engine& engine, std::string* error) {
    _window = SdlWindow::Open(_settings, error);
    if (_window == nullptr)
        return false;
    glm::ivec2 drawable = _window->DrawableSize();
    engine.input.screenSize = glm::vec2(drawable);
    RenderModule& render = engine.GetOrAddModule<RenderModule>();
    if (!render.StartRenderer({}, error)) {
        _window.reset();
        return false;
    }
    render.SetDrawEveryFrame(true);
    Debug::Log(Format("window {0} x {1} points, {2} x {3} pixels, drawing with {4}",
                      _window->SizeInPoints().x, _window->SizeInPoints().y, drawable.x, drawable.y,
                      _window->RendererName()));
    // Read last, so the time spent opening the window and starting the renderer stays out of the
    // first frame's seconds.
    _lastCounter = SDL_GetPerformanceCounter();
    return true;
}

float SdlBackend::NewFrame(Engine& engine) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        // The repeat check keeps a held F11 from flipping the window back and forth. With live
        // input the same event still goes on to SdlInput.
        if (event.type == SDL_KEYDOWN && event.key.keysym.scancode == SDL_SCANCODE_F11 &&
            event.key.repeat == 0) {
            _window->ToggleFullscreen();
        }
        if (_liveInput)
            _input.Handle(event, engine, engine.input.screenSize);
        else if (event.type == SDL_QUIT)
            engine.Quit();
        // Updated inside the loop so that touches later in the same batch are scaled to the new
        // size.
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            engine.input.screenSize = glm::vec2(_window->DrawableSize());
        }
    }
    // The drawable can change without a size event (moving to a screen of other density).
    engine.input.screenSize = glm::vec2(_window->DrawableSize());
    uint64_t now = SDL_GetPerformanceCounter();
    // Ticks are subtracted as integers and divided as doubles: 16,666,667 ticks at 1,000,000,000
    // per second give about 0.0167.
    float seconds = static_cast<float>(static_cast<double>(now - _lastCounter) /
                                       static_cast<double>(SDL_GetPerformanceFrequency()));
    _lastCounter = now;
    // The interval measured here belongs to the frame before. On the third call _presented is 2
    // and the interval covers the second frame, so five frames give three timings.
    if (_presented > 1) {
        ++_timedFrames;
        _timedSeconds += seconds;
        _slowestSeconds = std::max(_slowestSeconds, static_cast<double>(seconds));
    }
    // A paused (minimised) window sleeps instead of spinning through frames.
    if (_input.Paused())
        SDL_Delay(50);
    return seconds;
}

void SdlBackend::Render(Engine&) {
    _window->Present();
    if (++_presented == 1) {
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - kProgramStart);
        Debug::Log(Format("first frame on screen {0} ms after start", ms.count()));
    }
}

void SdlBackend::Shutdown(Engine& engine) {
    // With no timed frames the mean would divide by zero. Otherwise 300 frames in 5 seconds give
    // 16.67 ms. The window must still be open here, as its size goes into the line.
    if (_timedFrames > 0) {
        char figure[160];
        std::snprintf(figure, sizeof figure,
                      "frame time over %d frames: mean %.2f ms, slowest %.2f ms (%d x %d pixels)",
                      _timedFrames, 1000.0 * _timedSeconds / _timedFrames, 1000.0 * _slowestSeconds,
                      _window->DrawableSize().x, _window->DrawableSize().y);
        Debug::Log(figure);
    }
    // The renderer stops while the GL context still exists; resetting the window destroys that
    // context.
    if (RenderModule* render = engine.GetModule<RenderModule>())
        render->StopRenderer();
    _window.reset();
}

}  // namespace engine
