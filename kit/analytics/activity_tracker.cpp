// Activity reports: first launch, pause and focus changes, quitting.
#include "kit/analytics/activity_tracker.h"

#include "engine/core/type_of.h"
#include "kit/analytics/ga_helper.h"
#include "kit/data/analytics_prefs.h"

namespace Game::Scripts::Analytics {

// Turns engine callbacks into game analytics design events, with one fixed name for each change of
// state. Start alone depends on stored data: it reports the first launch and then sets a saved
// flag that silences it on later launches.
void ActivityTracker::Start() {
    if (Data::AnalyticsPrefs::HasFirstLaunch())
        return;
    GAHelper::SendDesignEvent("Game:FirstGameEnter");
    // Stored after sending, so a run that ends between the two reports again rather than not at
    // all.
    Data::AnalyticsPrefs::SetHasFirstLaunch(true);
}

void ActivityTracker::OnApplicationPause(bool paused) {
    GAHelper::SendDesignEvent(paused ? "Game:GamePaused" : "Game:GameResumed");
}

void ActivityTracker::OnApplicationFocus(bool focused) {
    GAHelper::SendDesignEvent(focused ? "Game:GameFocused" : "Game:GameLostFocus");
}

void ActivityTracker::OnApplicationQuit() {
    GAHelper::SendDesignEvent("Game:PlayerHasLeftTheGame");
}

}  // namespace Game::Scripts::Analytics

CQ_REGISTER_COMPONENT(Game::Scripts::Analytics::ActivityTracker)
