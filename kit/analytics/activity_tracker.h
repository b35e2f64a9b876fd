// ActivityTracker: reports the player's comings and goings to game analytics: the first
// launch of the installation (on its first frame, once: "analytics_first_launch"), pause and
// resume, focus gained and lost, and leaving the game.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"

namespace Game::Scripts::Analytics {

class ActivityTracker : public engine::Behaviour {
  public:
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

    static void Reflect(engine::Reflector<ActivityTracker>&) {}
};

}  // namespace Game::Scripts::Analytics
