// DesktopAdverts: the mediation SDK stand-in of the desktop build. Loads fill after a short
// real delay; how a shown advert ends is the run's choice (--ads):
//   screen  a card on screen (AdvertOverlay) with a countdown in real seconds and a close
//           button: a rewarded advert watched to the end of its countdown grants its reward
//           (the card says so), one closed earlier is hidden without it. While the card is up
//           the game is paused (time scale 0, given back on close), as a phone's game is
//           under an advert; the focus goes to the advert and comes back.
//   watch   every advert plays to its end by itself (a rewarded one grants its reward)
//   close   every advert is closed at once (no reward)
//   fail    every show fails to display
//   off     nothing ever fills (every load fails with "No fill")
// Events go to the events file under "adverts" like the other SDKs'.
#pragma once

#include <optional>
#include <string_view>

#include "engine/platform/sdk/advert_overlay.h"
#include "engine/platform/sdk/simulated_adverts.h"

namespace engine::sdk {

enum class DesktopAdvertsMode { Screen, Watch, Close, Fail, Off };

const char* NameOf(DesktopAdvertsMode mode);
// The mode named TEXT ("screen", "watch", "close", "fail", "off"), or nothing.
std::optional<DesktopAdvertsMode> ParseDesktopAdvertsMode(std::string_view text);

class DesktopAdverts final : public SimulatedAdverts {
  public:
    static constexpr float kLoadDelay = 0.5f;            // real seconds until a load fills
    static constexpr float kInterstitialSeconds = 5.0f;  // countdowns on the card
    static constexpr float kRewardedSeconds = 10.0f;

    DesktopAdverts(RecordWriter writer, DesktopAdvertsMode mode)
        : SimulatedAdverts(std::move(writer)), _mode(mode) {}
    DesktopAdvertsMode Mode() const { return _mode; }
    bool OverlayOpen() const { return _overlay.IsOpen(); }

  protected:
    LoadPlan PlanLoad(AdFormat format, const std::string& adUnitId) override;
    std::optional<AdErrorInfo> PlanShowFailure(const AdInfo& advert) override;
    void Opened(const AdInfo& advert) override;
    void Closed(const AdInfo& advert, bool watchedToTheEnd) override;
    void Tick(Engine& engine) override;

  private:
    void ShowCountdown();

    DesktopAdvertsMode _mode;
    AdvertOverlay _overlay;
    Engine* _engine = nullptr;  // the run's, once a frame has started
    bool _openPending = false;
    bool _ended = false;  // the countdown reached 0
    float _remaining = 0;
    int _shownSeconds = -1;
    float _savedTimeScale = 1;
};

}  // namespace engine::sdk
