// The scripted advert stand-in's plans.
#include "engine/platform/sdk/test_adverts.h"

namespace engine::sdk {

// Answers the simulation's questions from the fields a test sets, read anew at each load or show,
// so a change leaves loads already planned alone. Formats other than the two full-screen ones use
// bannerFill. The delay stays 0, so a load that is not held ends within its call.
SimulatedAdverts::LoadPlan TestAdverts::PlanLoad(AdFormat format, const std::string& /*unit*/) {
    Fill fill = format == AdFormat::Interstitial ? interstitialFill
                : format == AdFormat::Rewarded   ? rewardedFill
                                                 : bannerFill;
    LoadPlan plan;
    switch (fill) {
        case Fill::Fills:
            plan.result = LoadPlan::Result::Fills;
            break;
        case Fill::NoFill:
            plan.result = LoadPlan::Result::Fails;
            plan.error = {aderror::kNoFill, "No fill"};
            break;
        case Fill::Held:
            plan.result = LoadPlan::Result::Held;
            break;
    }
    return plan;
}

std::optional<AdErrorInfo> TestAdverts::PlanShowFailure(const AdInfo& /*advert*/) {
    if (showOutcome == ShowOutcome::FailsToDisplay)
        return AdErrorInfo{-1, "the advert failed to display"};
    return std::nullopt;
}

// Runs inside Show, so a closing outcome has queued its events before the show call returns.
// StaysOpen matches neither branch.
void TestAdverts::Opened(const AdInfo& /*advert*/) {
    if (showOutcome == ShowOutcome::Watched)
        Close(true);
    else if (showOutcome == ShowOutcome::ClosedEarly)
        Close(false);
}

}  // namespace engine::sdk
