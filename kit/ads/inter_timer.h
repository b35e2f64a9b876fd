// InterTimer: the interstitial pacing. Interstitials may show while ShowInter is true (so
// the first one of a launch shows at once). Requesting one, or being granted a reward, arms
// a cooldown that starts at the next application focus change, gained or lost: an advert
// opening takes the focus away, so after an interstitial the cooldown starts when it opens,
// after a reward when the player comes back. The first cooldown of a launch lasts
// TimeBetweenInters waits of one game second, every later one FirstTimer; a new cooldown
// restarts the count. Game seconds: slow motion stretches the wait, a pause stops it.
//
// The flags are process-wide and never stored: every launch (every bound run) starts with
// interstitials allowed. One live InterTimer is needed (the kit's managers carry it);
// without one, interstitials are never paced.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"

namespace Game::Scripts::Ads {

class InterTimer : public engine::Behaviour {
  public:
    static constexpr float FirstTimer = 90;
    static constexpr float TimeBetweenInters = 30;

    static bool ShowInter() { return _showInter; }
    static void ActivateCooldownAfterReward() { _shouldActivateCooldown = true; }
    // Whether a cooldown waits for the next focus change.
    static bool CooldownArmed() { return _shouldActivateCooldown; }

    void OnApplicationFocus(bool focus) override;

    static void Reflect(engine::Reflector<InterTimer>&) {}
    static void ResetRunState();

  private:
    void StartUpdate();
    engine::Routine Timer();

    static inline bool _shouldActivateCooldown = false;
    static inline bool _showInter = true;
    engine::RoutineHandle _timerCoroutine;
    bool _isFirstTimerOut = false;
};

}  // namespace Game::Scripts::Ads
