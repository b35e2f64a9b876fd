// The run that the game's static state belongs to. The progress store, the scene switcher,
// the sound switches and the haptics are static, as managers shared by every scene are;
// they still need one run's engine (its preference store, scenes, resources, modules).
// That run is bound once at start-up (game::StartGame from app start-up; test fixtures do
// the same), never picked up from a hidden default. Binding adds this module to the engine,
// and the engine's end takes the binding down with it, so nothing points at a dead engine.
//
// Binding another run (or unbinding) clears every run-only static through the reset hooks
// that the static classes register.
#pragma once

#include <string_view>

#include "engine/core/engine_module.h"

namespace engine {
class Engine;
class PlayerPrefs;
}  // namespace engine

namespace game {

class GameRun final : public engine::EngineModule {
  public:
    ~GameRun() override;

    // Makes ENGINE the current run (adds the module on first bind). Call it at start-up,
    // never from inside the frame loop (modules may not be added while they are walked).
    static void Bind(engine::Engine& engine);
    // The bound run, or nullptr.
    static engine::Engine* Current() { return _current; }
    // The bound run, or nullptr with an error naming CALLER logged.
    static engine::Engine* Require(std::string_view caller);
    // The bound run's preference store, or nullptr with an error naming CALLER logged.
    static engine::PlayerPrefs* Prefs(std::string_view caller);

    // A function that clears run-only static state. Returns true so that it can be called
    // from a static initialiser.
    using ResetHook = void (*)();
    static bool AddResetHook(ResetHook hook);

  private:
    static void RunResetHooks();
    static inline engine::Engine* _current = nullptr;
};

}  // namespace game
