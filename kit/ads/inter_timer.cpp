// Interstitial pacing: a cooldown armed by a request or a reward, started by a focus change.
#include "kit/ads/inter_timer.h"

#include "engine/core/type_of.h"
#include "kit/utils/kite_services.h"

namespace Game::Scripts::Ads {

namespace {
// Paces interstitials with two static flags, one arming a cooldown and one allowing adverts. An
// armed cooldown is used up by the next focus change, which blocks interstitials and starts Timer;
// when it runs out they are allowed again. This constant exists for its initialiser, which hooks
// ResetRunState up during static initialisation.
const bool kResetHooked = Kite::Services::AddResetHook(&InterTimer::ResetRunState);
}  // namespace

void InterTimer::ResetRunState() {
    _shouldActivateCooldown = false;
    _showInter = true;
}

void InterTimer::OnApplicationFocus(bool /*focus*/) {
    if (!_shouldActivateCooldown)
        return;
    // Disarmed at once, so one request starts one cooldown, and the focus change back does not
    // restart it.
    _shouldActivateCooldown = false;
    _showInter = false;
    StartUpdate();
}

void InterTimer::StartUpdate() {
    // A timer left running would set _showInter in the middle of the new cooldown.
    if (_timerCoroutine)
        StopCoroutine(_timerCoroutine);
    _timerCoroutine = StartCoroutine(Timer());
}

engine::Routine InterTimer::Timer() {
    // The first run counts 30 waits, later ones 90. The flag flips at the start, so a first
    // cooldown that is cut short still counts as the first.
    const float target = _isFirstTimerOut ? FirstTimer : TimeBetweenInters;
    _isFirstTimerOut = true;
    for (float count = 0; count < target;) {
        count += 1;
        co_await engine::Seconds{1};
    }
    _showInter = true;
}

}  // namespace Game::Scripts::Ads

CQ_REGISTER_COMPONENT(Game::Scripts::Ads::InterTimer)
