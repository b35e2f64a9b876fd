// PlayerBackend: an autoplay player around the run's own backend. Its NewFrame lets the
// inner backend bring in the frame (a window's events, or a headless frame), then lets the
// player look at the screen and queue its touches for the frame about to run. Rendering and
// everything else is the inner backend's; a run with no renderer builds no UI draw lists
// the player would not look at (it reads rectangles, not pictures). AutoplayBackend plays
// the one level on screen, MenuAutoplayBackend missions in a row from the splash.
//
//   auto backend = autoplay::AutoplayBackend(engine::MakeBackend(app), engine, {"mission_01"});
//   engine::RunApp(engine, backend, app);
//   int code = backend.Player().RunEnded().ExitCode();
#pragma once

#include <memory>

#include "engine/core/engine.h"
#include "engine/platform/app_backend.h"
#include "tools/autoplay/autoplayer.h"
#include "tools/autoplay/menu_player.h"

namespace autoplay {

// A run that draws nothing skips the UI draw lists.
void SkipUndrawnUi(engine::Engine& engine);

template <class P>
class PlayerBackend final : public engine::AppBackend {
  public:
    PlayerBackend(std::unique_ptr<engine::AppBackend> inner, engine::Engine& engine,
                  typename P::Settings settings)
        : _inner(std::move(inner)), _player(engine, std::move(settings)) {}

    bool Init(engine::Engine& engine, std::string* error) override {
        if (!_inner->Init(engine, error))
            return false;
        SkipUndrawnUi(engine);
        return true;
    }
    float NewFrame(engine::Engine& engine) override {
        const float dt = _inner->NewFrame(engine);
        if (!engine.QuitRequested())
            _player.Look();
        return dt;
    }
    void Render(engine::Engine& engine) override { _inner->Render(engine); }
    void Shutdown(engine::Engine& engine) override { _inner->Shutdown(engine); }

    P& Player() { return _player; }

  private:
    std::unique_ptr<engine::AppBackend> _inner;
    P _player;
};

using AutoplayBackend = PlayerBackend<Autoplayer>;
using MenuAutoplayBackend = PlayerBackend<MenuPlayer>;

}  // namespace autoplay
