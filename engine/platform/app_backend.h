// A platform backend: where frames come from and go to. Like Dear ImGui's backends, each
// is a small class with the same four steps, and the loop in app_loop.cpp drives them:
//
//   Init      open what the backend needs (window and GL context, or nothing)
//   NewFrame  feed pending events into the engine (input, focus, pause, quit) and return
//             the seconds the coming frame covers
//   Render    show the frame the engine has just drawn
//   Shutdown  close everything Init opened
//
// The SDL backend (sdl_backend.h) runs a window; the headless backend (headless_backend.h)
// runs fixed 1/60 s frames with no window, drawing offscreen only when a screenshot is
// wanted.
#pragma once

#include <string>

namespace engine {

class Engine;

class AppBackend {
  public:
    virtual ~AppBackend() = default;
    // Returns false with a reason that says what to do.
    virtual bool Init(Engine& engine, std::string* error) = 0;
    virtual float NewFrame(Engine& engine) = 0;
    virtual void Render(Engine& engine) = 0;
    virtual void Shutdown(Engine& engine) = 0;
};

}  // namespace engine
