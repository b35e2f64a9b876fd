// Binding of the game's static state to one run.
#include "game/data/game_run.h"

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace game {

namespace {
// Hooks are added from static initialisers of other source files, whose order is unspecified;
// building the list on first call makes it ready for whichever comes first.
std::vector<GameRun::ResetHook>& ResetHooks() {
    static std::vector<GameRun::ResetHook> hooks;
    return hooks;
}
}  // namespace

GameRun::~GameRun() {
    // The end of an engine that is not the bound one leaves the binding alone. _current is cleared
    // before the hooks run, so a hook cannot reach the dying engine through it.
    if (_current == &GetEngine()) {
        _current = nullptr;
        RunResetHooks();
    }
}

void GameRun::Bind(engine::Engine& engine) {
    if (engine.GetModule<GameRun>() == nullptr)
        engine.AddModule<GameRun>();
    // Binding the same engine again keeps the run's state; only a change of engine runs the hooks.
    if (_current == &engine)
        return;
    _current = &engine;
    RunResetHooks();
}

engine::Engine* GameRun::Require(std::string_view caller) {
    if (_current == nullptr)
        Debug::LogError(std::string(caller) +
                        ": no game run is bound; call game::StartGame(engine) at start-up");
    return _current;
}

engine::PlayerPrefs* GameRun::Prefs(std::string_view caller) {
    engine::Engine* engine = Require(caller);
    if (engine == nullptr)
        return nullptr;
    if (engine->prefs == nullptr)
        Debug::LogError(std::string(caller) +
                        ": the run has no preference store; open one before starting the game");
    return engine->prefs;
}

bool GameRun::AddResetHook(ResetHook hook) {
    ResetHooks().push_back(hook);
    return true;
}

void GameRun::RunResetHooks() {
    for (ResetHook hook : ResetHooks())
        hook();
}

}  // namespace game
