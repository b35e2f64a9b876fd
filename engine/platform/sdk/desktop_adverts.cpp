// The desktop advert stand-in: fill after a short delay, shows resolved by the run's mode.
#include "engine/platform/sdk/desktop_adverts.h"

namespace engine::sdk {

const char* NameOf(DesktopAdvertsMode mode) {
    switch (mode) {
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
    for (DesktopAdvertsMode mode : {DesktopAdvertsMode::Watch, DesktopAdvertsMode::Close,
                                    DesktopAdvertsMode::Fail, DesktopAdvertsMode::Off})
        if (text == NameOf(mode))
            return mode;
    return std::nullopt;
}

SimulatedAdverts::LoadPlan DesktopAdverts::PlanLoad(AdFormat /*format*/,
                                                    const std::string& /*adUnitId*/) {
    LoadPlan plan;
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

void DesktopAdverts::Opened(const AdInfo& /*advert*/) {
    Close(_mode == DesktopAdvertsMode::Watch);
}

}  // namespace engine::sdk
