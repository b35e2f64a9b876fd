// The SDL2 window with its OpenGL ES 3.0 context: a portrait, resizable, high-DPI window
// on a desktop, or a window of SDL's offscreen driver (EGL, no display needed) for
// headless screenshots and render tests. Sizes: the window's size is in points; the
// drawable size, in pixels, is what the renderer draws into.
#pragma once

#include <SDL2/SDL.h>

#include <glm/vec2.hpp>
#include <memory>
#include <string>

namespace engine {

struct WindowSettings {
    std::string title = "Crane Quay";
    int width = 540;    // points
    int height = 1170;  // points
    bool resizable = true;
    bool highDpi = true;
    bool vsync = true;
    bool fullscreen = false;  // desktop-sized borderless fullscreen
    bool hidden = false;
    // Use SDL's offscreen video driver: a real GL context with no display at all.
    bool offscreen = false;
    int msaaSamples = 0;
};

class SdlWindow {
  public:
    // Starts SDL's video (and events) if needed, opens the window and makes its GL
    // context current. Returns null with a reason that says what to do, e.g. when no
    // display is available or the GL is too old.
    static std::unique_ptr<SdlWindow> Open(const WindowSettings& settings, std::string* error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* Handle() const { return _window; }
    Uint32 Id() const { return SDL_GetWindowID(_window); }
    glm::ivec2 DrawableSize() const;
    glm::ivec2 SizeInPoints() const;
    bool IsOffscreen() const { return _offscreen; }
    const std::string& RendererName() const { return _rendererName; }

    void SetFullscreen(bool fullscreen);
    bool IsFullscreen() const;
    void ToggleFullscreen() { SetFullscreen(!IsFullscreen()); }
    void MakeCurrent();
    // Shows the frame drawn since the last call.
    void Present();

  private:
    SdlWindow() = default;

    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    bool _offscreen = false;
    std::string _rendererName;
};

}  // namespace engine
