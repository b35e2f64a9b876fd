// SDL window and GL context creation, with clear messages when there is no display.
#include "engine/platform/sdl_window.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/render/gl.h"

namespace engine {
namespace {

constexpr const char* kNoDisplayHelp =
    "No display is available. Run with --headless (add --screenshot PATH to render "
    "offscreen), or start one, e.g. under xvfb-run.";

// Every successful call is matched by one SDL_QuitSubSystem (SDL counts them).
bool StartVideo(bool offscreen, std::string* error) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        // One input path for mouse and touch: the mouse makes touches, touches no mouse.
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
        if (offscreen)
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        *error =
            Format("the video system does not start ({0}). {1}", SDL_GetError(), kNoDisplayHelp);
        return false;
    }
    return true;
}

// The GL driver's libraries are loaded and unloaded by SDL with each context. Pinning them
// (RTLD_NODELETE) keeps them mapped until exit, so a leak checker can still name their
// frames and the test suppressions, which list those libraries, apply. It also spares a
// reload when a later window opens.
int PinLibrary(struct dl_phdr_info* info, size_t, void*) {
    std::string_view name = info->dlpi_name != nullptr ? info->dlpi_name : "";
    for (std::string_view part : {"dri", "gallium", "EGL", "GLES", "LLVM", "glapi"}) {
        if (name.find(part) != std::string_view::npos) {
            dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            break;
        }
    }
    return 0;
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowSettings& settings, std::string* error) {
    std::string reason;
    if (!StartVideo(settings.offscreen, &reason)) {
        if (error != nullptr)
            *error = reason;
        return nullptr;
    }
    std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const bool offscreenDriver = driver == "offscreen" || driver == "dummy";
    // SDL quietly falls back to its offscreen driver when it finds no display; a window
    // nobody can see would look like a hang, so say so unless offscreen was asked for.
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    if (offscreenDriver && !settings.offscreen && requested == nullptr) {
        if (error != nullptr)
            *error = Format("cannot open a window. {0}", kNoDisplayHelp);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }

    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    if (settings.msaaSamples > 1) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, settings.msaaSamples);
    }

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (settings.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    if (settings.highDpi)
        flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.hidden)
        flags |= SDL_WINDOW_HIDDEN;
    if (settings.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    std::unique_ptr<SdlWindow> window(new SdlWindow());
    window->_offscreen = offscreenDriver;
    window->_window =
        SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(1, settings.width), std::max(1, settings.height), flags);
    if (window->_window == nullptr) {
        if (error != nullptr) {
            *error = Format("cannot open a {0} x {1} window ({2}). {3}", settings.width,
                            settings.height, SDL_GetError(), kNoDisplayHelp);
        }
        return nullptr;
    }
    window->_context = SDL_GL_CreateContext(window->_window);
    if (window->_context == nullptr) {
        if (error != nullptr) {
            *error = Format(
                "cannot create an OpenGL ES 3.0 context ({0}). The game needs "
                "OpenGL ES 3.0: install Mesa (libgles2, libegl1) or a GPU driver "
                "that provides it.",
                SDL_GetError());
        }
        return nullptr;
    }
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::string_view versionText = version != nullptr ? version : "";
    if (versionText.find("OpenGL ES 3") == std::string_view::npos) {
        if (error != nullptr) {
            *error = Format(
                "the GL context is '{0}', not OpenGL ES 3.x; the game cannot draw "
                "with it",
                versionText);
        }
        return nullptr;
    }
    window->_rendererName = Format("{0} ({1})", renderer != nullptr ? renderer : "?", versionText);
    gl::SetContextAlive(true);
    dl_iterate_phdr(PinLibrary, nullptr);
    if (SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0) != 0 && settings.vsync && !offscreenDriver) {
        // Common on virtual displays; frames then run as fast as they are drawn.
        Debug::Log(Format("vsync is not available here ({0})", SDL_GetError()));
    }
    return window;
}

SdlWindow::~SdlWindow() {
    if (_context != nullptr) {
        gl::SetContextAlive(false);
        SDL_GL_DeleteContext(_context);
    }
    if (_window != nullptr)
        SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

glm::ivec2 SdlWindow::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return {std::max(1, w), std::max(1, h)};
}

glm::ivec2 SdlWindow::SizeInPoints() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return {std::max(1, w), std::max(1, h)};
}

void SdlWindow::SetFullscreen(bool fullscreen) {
    if (SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Debug::LogWarning(
            Format("cannot switch fullscreen {0}: {1}", fullscreen ? "on" : "off", SDL_GetError()));
    }
}

bool SdlWindow::IsFullscreen() const {
    return (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlWindow::MakeCurrent() {
    SDL_GL_MakeCurrent(_window, _context);
}

void SdlWindow::Present() {
    SDL_GL_SwapWindow(_window);
    // On a pbuffer surface (SDL's offscreen driver) swapping does nothing, not even a flush:
    // without this the frames' commands and buffers pile up unexecuted in the driver.
    glFlush();
}

}  // namespace engine
