// Turns SDL events into the engine's input and application notices: touch fingers and the
// mouse (which SDL turns into touches, see sdl_window.cpp) become pointers, each marked as
// a touch or the mouse; keys become key state, window focus and minimising become focus
// and pause notices, closing the window asks the engine to quit. Kept apart from the
// window so tests can feed it events.
#pragma once

#include <SDL2/SDL.h>

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>

namespace engine {

class Engine;
enum class Key : uint8_t;

class SdlInput {
  public:
    // Handles one event. `screenSize` is the drawable size in pixels, which touch
    // positions (fractions of the window) are scaled to. Returns true when the event was
    // one of ours.
    bool Handle(const SDL_Event& event, Engine& engine, glm::vec2 screenSize);
    // Lets go of every held pointer and key (the window lost focus mid-press, so their
    // releases would never arrive).
    void ReleaseAll(Engine& engine);

    bool Paused() const { return _paused; }
    // The engine key for an SDL scancode, or false when the game does not use that key.
    static bool MapKey(SDL_Scancode code, Key* key);

  private:
    struct Finger {
        SDL_TouchID touch = 0;
        SDL_FingerID finger = 0;
        bool used = false;
        glm::vec2 position{0};
    };
    int PointerFor(SDL_TouchID touch, SDL_FingerID finger, bool allocate);
    void SetPaused(Engine& engine, bool paused);

    std::array<Finger, 10> _fingers{};
    std::array<bool, 32> _keysDown{};
    bool _paused = false;
    bool _focused = true;
};

}  // namespace engine
