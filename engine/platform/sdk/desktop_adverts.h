// DesktopAdverts: the mediation SDK stand-in of the desktop build. Loads fill after a short
// real delay; how a shown advert ends is the run's choice (--ads):
//   watch  every advert plays to its end by itself (a rewarded one grants its reward)
//   close  every advert is closed at once (no reward)
//   fail   every show fails to display
//   off    nothing ever fills (every load fails with "No fill")
// Events go to the events file under "adverts" like the other SDKs'.
#pragma once

#include <optional>
#include <string_view>

#include "engine/platform/sdk/simulated_adverts.h"

namespace engine::sdk {

enum class DesktopAdvertsMode { Watch, Close, Fail, Off };

const char* NameOf(DesktopAdvertsMode mode);
// The mode named TEXT ("watch", "close", "fail", "off"), or nothing.
std::optional<DesktopAdvertsMode> ParseDesktopAdvertsMode(std::string_view text);

class DesktopAdverts final : public SimulatedAdverts {
  public:
    static constexpr float kLoadDelay = 0.5f;  // real seconds until a load fills

    DesktopAdverts(RecordWriter writer, DesktopAdvertsMode mode)
        : SimulatedAdverts(std::move(writer)), _mode(mode) {}
    DesktopAdvertsMode Mode() const { return _mode; }

  protected:
    LoadPlan PlanLoad(AdFormat format, const std::string& adUnitId) override;
    std::optional<AdErrorInfo> PlanShowFailure(const AdInfo& advert) override;
    void Opened(const AdInfo& advert) override;

  private:
    DesktopAdvertsMode _mode;
};

}  // namespace engine::sdk
