// TestAdverts: the mediation SDK scripted by a test. Per format, how loads end (fill, no
// fill, or held until the test says); what every show does (watched to the end, closed
// early, fails to display, or stays open until Close); any SDK event can be fired by hand.
// Calls and events are in the TestSdk journal under "adverts".
//
//   sdk.adverts->rewardedFill = TestAdverts::Fill::NoFill;
//   sdk.adverts->showOutcome = TestAdverts::ShowOutcome::ClosedEarly;
//   sdk.adverts->Fire(AdFormat::Rewarded, AdEventKind::LoadFailed, unit);
#pragma once

#include "engine/platform/sdk/simulated_adverts.h"

namespace engine::sdk {

class TestAdverts final : public SimulatedAdverts {
  public:
    enum class Fill { Fills, NoFill, Held };
    enum class ShowOutcome { Watched, ClosedEarly, FailsToDisplay, StaysOpen };

    explicit TestAdverts(RecordWriter writer) : SimulatedAdverts(std::move(writer)) {}

    Fill interstitialFill = Fill::Fills;
    Fill rewardedFill = Fill::Fills;
    Fill bannerFill = Fill::Fills;
    ShowOutcome showOutcome = ShowOutcome::Watched;

    // Ends the loads held by Fill::Held: they fill, or fail with a no-fill error.
    void FinishHeldLoads(bool fills) {
        SimulatedAdverts::FinishHeldLoads(fills, {aderror::kNoFill, "No fill"});
    }

  protected:
    LoadPlan PlanLoad(AdFormat format, const std::string& adUnitId) override;
    std::optional<AdErrorInfo> PlanShowFailure(const AdInfo& advert) override;
    void Opened(const AdInfo& advert) override;
};

}  // namespace engine::sdk
