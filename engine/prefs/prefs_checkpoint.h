// Folds the preference store's write-ahead log into its file when the application is
// paused or quits, so progress is safe from power loss as well as from a crash.
#pragma once

#include "engine/core/engine.h"
#include "engine/prefs/player_prefs.h"

namespace engine {

class PrefsCheckpoint final : public EngineModule {
  public:
    void OnApplicationPause(bool paused) override {
        if (paused)
            Checkpoint();
    }
    void OnApplicationQuit() override { Checkpoint(); }

  private:
    void Checkpoint() {
        if (PlayerPrefs* prefs = GetEngine().prefs; prefs != nullptr && prefs->IsOpen())
            prefs->Checkpoint();
    }
};

}  // namespace engine
