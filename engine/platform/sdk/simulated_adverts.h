// SimulatedAdverts: the mediation SDK's behaviour without a network, shared by the test and
// desktop stand-ins. Each ad unit holds at most one loaded advert; a load fills (or fails)
// as the stand-in plans it, a show takes the loaded advert and puts it "on screen", and
// closing it grants the reward (rewarded, watched to the end) and hides it. Opening takes
// the application focus away and closing gives it back, through the engine's focus notices,
// as a phone's advert activity does. Every call is journalled as a lifecycle record and
// every event as an event record ("rewarded_hidden", ...) when it is delivered.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "engine/platform/sdk/adverts.h"
#include "engine/platform/sdk/recorded_backends.h"

namespace engine::sdk {

enum class AdEventKind {
    Loaded,
    LoadFailed,
    Displayed,
    Clicked,
    Hidden,
    DisplayFailed,
    ReceivedReward,
    RevenuePaid,
    Expanded,
    Collapsed
};
// "loaded", "load_failed", ... as records name them ("interstitial_" + kind).
const char* NameOf(AdEventKind kind);
// "interstitial", "rewarded", "banner", "mrec".
const char* RecordPrefixOf(AdFormat format);

// Error codes the stand-ins report.
namespace aderror {
inline constexpr int kNoFill = 204;
inline constexpr int kNotReady = -24;
inline constexpr int kAlreadyShowing = -23;
inline constexpr int kNotInitialized = -5;
}  // namespace aderror

class SimulatedAdverts : public Adverts {
  public:
    static constexpr const char* kNetworkName = "Quay Test Network";

    explicit SimulatedAdverts(RecordWriter writer) : _writer(std::move(writer)) {}

    void Initialize() override;
    bool IsInitialized() const override { return _initialized; }
    std::string CountryCode() const override { return "US"; }

    void LoadInterstitial(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string& adUnitId) const override;
    void ShowInterstitial(const std::string& adUnitId, std::string_view placement,
                          std::string_view customData) override;
    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) const override;
    void ShowRewardedAd(const std::string& adUnitId, std::string_view placement,
                        std::string_view customData) override;

    void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
    void SetBannerBackgroundColor(const std::string& adUnitId, float r, float g, float b,
                                  float a) override;
    void SetBannerExtraParameter(const std::string& adUnitId, std::string_view key,
                                 std::string_view value) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    void DestroyBanner(const std::string& adUnitId) override;
    void StartBannerAutoRefresh(const std::string& adUnitId) override;
    void StopBannerAutoRefresh(const std::string& adUnitId) override;

    // Sends any event as the SDK would: journalled and delivered at the next frame start.
    void Fire(AdFormat format, AdEventKind kind, const std::string& adUnitId, AdInfo info = {},
              AdErrorInfo error = {}, AdReward reward = {});

    // The advert on screen, if any.
    const std::optional<AdInfo>& Showing() const { return _showing; }
    // Ends the advert on screen (nothing when none is): a rewarded one WATCHEDTOTHEEND
    // grants its reward first (unless GrantReward did); then it is hidden and the focus
    // comes back.
    void Close(bool watchedToTheEnd);
    // The rewarded advert on screen was watched to its end: its reward now, once; it stays
    // on screen until closed.
    void GrantReward();

    // The banner of ADUNITID as the calls left it.
    struct BannerState {
        bool created = false;
        bool shown = false;
        bool autoRefresh = false;
        BannerPosition position = BannerPosition::BottomCenter;
    };
    BannerState BannerOf(const std::string& adUnitId) const;

    // What a paid impression earns, in US dollars, by format.
    static double RevenueOf(AdFormat format);

  protected:
    struct LoadPlan {
        enum class Result { Fills, Fails, Held } result = Result::Fills;
        float delay = 0;      // real seconds until it fills or fails
        AdErrorInfo error{};  // when it fails
    };
    virtual LoadPlan PlanLoad(AdFormat format, const std::string& adUnitId) = 0;
    // Whether a show of a loaded advert fails to display instead of opening.
    virtual std::optional<AdErrorInfo> PlanShowFailure(const AdInfo& /*advert*/) {
        return std::nullopt;
    }
    // The advert is on screen now; the stand-in decides how and when it ends (Close).
    virtual void Opened(const AdInfo& /*advert*/) {}
    // It was closed.
    virtual void Closed(const AdInfo& /*advert*/, bool /*watchedToTheEnd*/) {}
    void Tick(Engine& engine) override;

    // Finishes the loads a stand-in held back (LoadPlan::Result::Held).
    void FinishHeldLoads(bool fills, const AdErrorInfo& error);
    const RecordWriter& Writer() const { return _writer; }

  private:
    struct UnitState {
        enum class State { Empty, Loading, Held, Ready } state = State::Empty;
        float wait = 0;
        bool fills = true;
        AdErrorInfo error;
    };
    using UnitKey = std::pair<AdFormat, std::string>;

    void Load(AdFormat format, const std::string& adUnitId, std::string_view call);
    bool IsReady(AdFormat format, const std::string& adUnitId) const;
    void Show(AdFormat format, const std::string& adUnitId, std::string_view placement,
              std::string_view call);
    void FinishLoad(const UnitKey& key, UnitState& unit);
    void QueueFocus(bool focused);
    void BannerCall(std::string_view call, const std::string& adUnitId);

    RecordWriter _writer;
    bool _initialized = false;
    std::map<UnitKey, UnitState> _units;
    std::map<std::string, BannerState> _banners;
    std::optional<AdInfo> _showing;
    bool _rewardGranted = false;  // for the advert on screen
};

}  // namespace engine::sdk
