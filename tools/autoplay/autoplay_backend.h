// AutoplayBackend: the autoplay player around the run's own backend. Its NewFrame lets the
// inner backend bring in the frame (a window's events, or a headless frame), then lets the
// player look at the screen and queue its touches for the frame about to run. Rendering and
// everything else is the inner backend's; a run with no renderer builds no UI draw lists
// the player would not look at (it reads rectangles, not pictures).
//
//   auto backend = autoplay::AutoplayBackend(engine::MakeBackend(app), {"mission_01"}, engine);
//   engine::RunApp(engine, backend, app);
//   int code = backend.Player().RunEnded().ExitCode();
#pragma once

#include <memory>

#include "engine/platform/app_backend.h"
#include "tools/autoplay/autoplayer.h"

namespace autoplay {

class AutoplayBackend final : public engine::AppBackend {
  public:
    AutoplayBackend(std::unique_ptr<engine::AppBackend> inner, engine::Engine& engine,
                    AutoplaySettings settings)
        : _inner(std::move(inner)), _player(engine, std::move(settings)) {}

    bool Init(engine::Engine& engine, std::string* error) override;
    float NewFrame(engine::Engine& engine) override;
    void Render(engine::Engine& engine) override { _inner->Render(engine); }
    void Shutdown(engine::Engine& engine) override { _inner->Shutdown(engine); }

    Autoplayer& Player() { return _player; }

  private:
    std::unique_ptr<engine::AppBackend> _inner;
    Autoplayer _player;
};

}  // namespace autoplay
