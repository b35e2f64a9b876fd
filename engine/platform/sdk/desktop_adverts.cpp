// The desktop advert stand-in: fill after a short delay; shows on screen or resolved by mode.
#include "engine/platform/sdk/desktop_adverts.h"

#include <cmath>

#include "engine/core/engine.h"

namespace engine::sdk {

// Decides how simulated adverts load, fail and end, according to the mode chosen for the run.
// Outside Screen mode an opened advert is closed at once. In Screen mode Opened only marks the
// card as pending; the next Tick puts it up, stops game time and runs the countdown, and Closed
// hides it and gives the time scale back.
const char* NameOf(DesktopAdvertsMode mode) {
    switch (mode) {
        case DesktopAdvertsMode::Screen:
            return "screen";
        case DesktopAdvertsMode::Watch:
            return "watch";
        case DesktopAdvertsMode::Close:
            return "close";
        case DesktopAdvertsMode::Fail:
            return "fail";
        case DesktopAdvertsMode::Off:
            return "off";
    }
    return "watch";
}

std::optional<DesktopAdvertsMode> ParseDesktopAdvertsMode(std::string_view text) {
    // Compares against NameOf, so the spellings live in one place. The match is exact: "Watch" or
    // an empty text gives nothing. A new mode must be added to this list too.
    for (DesktopAdvertsMode mode :
         {DesktopAdvertsMode::Screen, DesktopAdvertsMode::Watch, DesktopAdvertsMode::Close,
          DesktopAdvertsMode::Fail, DesktopAdvertsMode::Off})
        if (text == NameOf(mode))
            return mode;
    return std::nullopt;
}

SimulatedAdverts::LoadPlan DesktopAdverts::PlanLoad(AdFormat /*format*/,
                                                    const std::string& /*adUnitId*/) {
    LoadPlan plan;
    // The delay holds in Off mode as well, so a load that fails takes as long to answer as one
    // that fills.
    plan.delay = kLoadDelay;
    if (_mode == DesktopAdvertsMode::Off) {
        plan.result = LoadPlan::Result::Fails;
        plan.error = {aderror::kNoFill, "No fill (adverts are off: --ads off)"};
    }
    return plan;
}

std::optional<AdErrorInfo> DesktopAdverts::PlanShowFailure(const AdInfo& /*advert*/) {
    if (_mode == DesktopAdvertsMode::Fail)
        return AdErrorInfo{-1, "the advert failed to display (--ads fail)"};
    return std::nullopt;
}

void DesktopAdverts::Opened(const AdInfo& advert) {
    if (_mode != DesktopAdvertsMode::Screen) {
        // Only Watch passes true, meaning watched to the end.
        Close(_mode == DesktopAdvertsMode::Watch);
        return;
    }
    // The card goes up at the next frame start, where the run's engine is at hand.
    _openPending = true;
    _ended = false;
    _remaining = advert.adFormat == AdFormat::Rewarded ? kRewardedSeconds : kInterstitialSeconds;
    // No countdown gives -1, so the first ShowCountdown writes both texts even if the last advert
    // stopped at the same second.
    _shownSeconds = -1;
}

void DesktopAdverts::Closed(const AdInfo& /*advert*/, bool /*watchedToTheEnd*/) {
    // No card is up and no time scale has been saved yet, so dropping the pending flag is enough;
    // restoring here would bring back an old value.
    if (_openPending) {  // closed before its card went up
        _openPending = false;
        return;
    }
    if (!_overlay.IsOpen())
        return;
    _overlay.Hide();
    if (_engine != nullptr)
        _engine->time.timeScale = _savedTimeScale;
}

void DesktopAdverts::Tick(Engine& engine) {
    SimulatedAdverts::Tick(engine);
    _engine = &engine;
    if (_openPending && Showing()) {
        _openPending = false;
        // _ended is read when the button is clicked, not now, so the same callback reports an
        // early close or a finished one.
        _overlay.Open(engine, *Showing(), [this] { Close(_ended); });
        // Saved before it is set to 0, for Closed to put back.
        _savedTimeScale = engine.time.timeScale;
        engine.time.timeScale = 0;
    }
    if (!_overlay.IsOpen() || !Showing())
        return;
    if (!_ended) {
        // Unscaled time is needed because the time scale is now 0 and scaled time would stand
        // still.
        _remaining -= engine.time.unscaledDeltaTime;
        if (_remaining <= 0) {
            _ended = true;
            GrantReward();  // rewarded only; the card stays until closed
        }
    }
    ShowCountdown();
}

void DesktopAdverts::ShowCountdown() {
    const bool rewarded = Showing()->adFormat == AdFormat::Rewarded;
    // Rounded up, so 4.2 s left shows 5 and the last 0.3 s shows 1. Zero thus appears only once
    // _ended is set, which makes the finished texts differ from the second before.
    const int seconds = _ended ? 0 : static_cast<int>(std::ceil(_remaining));
    if (seconds == _shownSeconds)
        return;  // the texts change once a second
    _shownSeconds = seconds;
    if (_ended) {
        _overlay.SetCountdown(rewarded ? "Reward granted" : "Advert finished");
        _overlay.SetCloseLabel("Close");
        return;
    }
    _overlay.SetCountdown((rewarded ? "Reward in " : "Ends in ") + std::to_string(seconds) + " s");
    _overlay.SetCloseLabel(rewarded ? "Close (no reward)" : "Close");
}

}  // namespace engine::sdk
