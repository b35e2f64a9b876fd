// One run of the shipped game for a benchmark, started as the app starts it (an in-memory
// store, the scriptable SDK stand-ins, the kit bound), with nothing loaded yet. PROBLEM says
// why the game did not start. QUIET keeps the log to warnings and errors while it lives, so
// a benchmark that loads scenes over and over prints readable figures.
#pragma once

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/sdk/test_sdk.h"
#include "engine/prefs/player_prefs.h"
#include "game/flow/game_start.h"
#include "kit/utils/kite_services.h"

namespace benchrun {

class ShippedRun {
  public:
    engine::PlayerPrefs prefs{engine::PlayerPrefs::kInMemory};
    std::unique_ptr<engine::Engine> e = std::make_unique<engine::Engine>();
    engine::sdk::TestSdk sdk;
    std::unique_ptr<Kite::ServicesBinding> kit;
    std::string problem;

    explicit ShippedRun(bool quiet = false) : _quiet(quiet) {
        if (_quiet)
            engine::Log::SetStderrLevel(engine::LogLevel::Warning);
        e->prefs = &prefs;
        sdk.Install(*e);
        kit = std::make_unique<Kite::ServicesBinding>(*e);
        game::StartGame(*e, &problem);
    }
    ~ShippedRun() {
        kit.reset();
        e.reset();
        if (_quiet)
            engine::Log::SetStderrLevel(engine::LogLevel::Debug);
    }
    ShippedRun(const ShippedRun&) = delete;
    ShippedRun& operator=(const ShippedRun&) = delete;

  private:
    bool _quiet;
};

}  // namespace benchrun
