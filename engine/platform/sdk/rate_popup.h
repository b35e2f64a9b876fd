// The rate-the-game pop-up library: the game counts significant moments, asks whether the
// pop-up may be shown now and shows it; closing it needs no answer from the game.
// Stand-in: RecordedRatePopup.
#pragma once

namespace engine::sdk {

class RatePopup {
  public:
    virtual ~RatePopup() = default;
    virtual void CountCustomEvent() = 0;
    // True once enough moments were counted, until the pop-up has been shown.
    virtual bool ShouldShow() const = 0;
    virtual void Show() = 0;
};

}  // namespace engine::sdk
