// The mediation SDK's behaviour without a network: per-unit fill, shows, focus, banners.
#include "engine/platform/sdk/simulated_adverts.h"

#include "engine/core/engine.h"

namespace engine::sdk {

namespace {
// Plays the part of an advert SDK: calls are journalled at once, while the events they cause are
// queued and reach listeners only when the queue is delivered. A unit goes from Empty through
// Loading or Held to Ready, and a show takes it back to Empty. Subclasses steer this through
// PlanLoad, PlanShowFailure and Opened; Tick and FinishHeldLoads end the loads that did not finish
// within their call. At most one advert is on screen, kept in _showing until Close. Initialize has
// to come first, or loads and shows end in failure events.
constexpr std::string_view kBackend = backend::kAdverts;

// Gives a one-key object such as {"adUnitId": "unit-1"} that callers extend; as the JSON type
// keeps insertion order, the unit comes first in the records built on it.
OrderedJson UnitValues(const std::string& adUnitId) {
    return OrderedJson{{"adUnitId", adUnitId}};
}
}  // namespace

const char* NameOf(AdEventKind kind) {
    switch (kind) {
        case AdEventKind::Loaded:
            return "loaded";
        case AdEventKind::LoadFailed:
            return "load_failed";
        case AdEventKind::Displayed:
            return "displayed";
        case AdEventKind::Clicked:
            return "clicked";
        case AdEventKind::Hidden:
            return "hidden";
        case AdEventKind::DisplayFailed:
            return "display_failed";
        case AdEventKind::ReceivedReward:
            return "received_reward";
        case AdEventKind::RevenuePaid:
            return "revenue_paid";
        case AdEventKind::Expanded:
            return "expanded";
        case AdEventKind::Collapsed:
            return "collapsed";
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler that
    // checks enum switches can point out a new kind that lacks a name.
    return "loaded";
}

const char* RecordPrefixOf(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::Banner:
            return "banner";
        case AdFormat::MRec:
            return "mrec";
    }
    return "interstitial";
}

// The same figure goes into the info of a load and of a show, and is journalled only with a
// RevenuePaid event. A thousand interstitials at 0.012 come to 12 dollars.
double SimulatedAdverts::RevenueOf(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return 0.012;
        case AdFormat::Rewarded:
            return 0.025;
        case AdFormat::Banner:
            return 0.0004;
        case AdFormat::MRec:
            return 0.0015;
    }
    return 0;
}

// Calls after the first leave no record. Loads that failed before this are not retried here; the
// game has to ask for them again.
void SimulatedAdverts::Initialize() {
    if (_initialized)
        return;
    _initialized = true;
    _writer.Call(kBackend, "Initialize");
}

void SimulatedAdverts::LoadInterstitial(const std::string& adUnitId) {
    Load(AdFormat::Interstitial, adUnitId, "LoadInterstitial");
}
bool SimulatedAdverts::IsInterstitialReady(const std::string& adUnitId) const {
    return IsReady(AdFormat::Interstitial, adUnitId);
}
void SimulatedAdverts::ShowInterstitial(const std::string& adUnitId, std::string_view placement,
                                        std::string_view /*customData*/) {
    Show(AdFormat::Interstitial, adUnitId, placement, "ShowInterstitial");
}
void SimulatedAdverts::LoadRewardedAd(const std::string& adUnitId) {
    Load(AdFormat::Rewarded, adUnitId, "LoadRewardedAd");
}
bool SimulatedAdverts::IsRewardedAdReady(const std::string& adUnitId) const {
    return IsReady(AdFormat::Rewarded, adUnitId);
}
void SimulatedAdverts::ShowRewardedAd(const std::string& adUnitId, std::string_view placement,
                                      std::string_view /*customData*/) {
    Show(AdFormat::Rewarded, adUnitId, placement, "ShowRewardedAd");
}

void SimulatedAdverts::Load(AdFormat format, const std::string& adUnitId, std::string_view call) {
    // Written before any check, so the journal also shows the loads that are ignored or fail
    // below.
    _writer.Call(kBackend, call, UnitValues(adUnitId));
    const UnitKey key{format, adUnitId};
    UnitState& unit = _units[key];
    if (unit.state != UnitState::State::Empty)
        return;  // one advert per unit: a load while one loads or waits changes nothing
    if (!_initialized) {
        // The unit is still Empty here, so the same load can be asked for again once Initialize
        // has run.
        Fire(format, AdEventKind::LoadFailed, adUnitId, {},
             {aderror::kNotInitialized, "the SDK is not initialised; call Initialize first"});
        return;
    }
    LoadPlan plan = PlanLoad(format, adUnitId);
    // A held load counts as filling for now; FinishHeldLoads overwrites both the outcome and the
    // error when it ends the load.
    unit.fills = plan.result != LoadPlan::Result::Fails;
    unit.error = plan.error;
    unit.wait = plan.delay;
    if (plan.result == LoadPlan::Result::Held) {
        unit.state = UnitState::State::Held;
        return;
    }
    unit.state = UnitState::State::Loading;
    // Without a delay the load ends inside this call: the unit is already Ready when
    // LoadInterstitial returns, though the Loaded event still waits in the queue.
    if (unit.wait <= 0)
        FinishLoad(key, unit);
}

// Ends a load for Load, CreateBanner, Tick and FinishHeldLoads alike. It changes the unit in place
// and only queues events, so the two loops over _units can call it without the map changing under
// them. A failure puts the unit back to Empty, which lets the next load start afresh.
void SimulatedAdverts::FinishLoad(const UnitKey& key, UnitState& unit) {
    const auto& [format, adUnitId] = key;
    if (unit.fills) {
        unit.state = UnitState::State::Ready;
        AdInfo info;
        info.adUnitIdentifier = adUnitId;
        info.adFormat = format;
        info.networkName = kNetworkName;
        info.revenue = RevenueOf(format);
        Fire(format, AdEventKind::Loaded, adUnitId, info);
    } else {
        unit.state = UnitState::State::Empty;
        Fire(format, AdEventKind::LoadFailed, adUnitId, {}, unit.error);
    }
}

void SimulatedAdverts::FinishHeldLoads(bool fills, const AdErrorInfo& error) {
    for (auto& [key, unit] : _units) {
        if (unit.state != UnitState::State::Held)
            continue;
        unit.fills = fills;
        unit.error = error;
        FinishLoad(key, unit);
    }
}

// Counts in unscaled time because a plan's delay is in real seconds. With a delay of 1.5 and ticks
// of 0.5 the wait goes 1.0, 0.5, 0 and the load ends on the third tick. Held units are passed over
// however long they wait; banner loads share this loop.
void SimulatedAdverts::Tick(Engine& engine) {
    const float dt = engine.time.unscaledDeltaTime;
    for (auto& [key, unit] : _units) {
        if (unit.state != UnitState::State::Loading)
            continue;
        unit.wait -= dt;
        if (unit.wait <= 0)
            FinishLoad(key, unit);
    }
}

bool SimulatedAdverts::IsReady(AdFormat format, const std::string& adUnitId) const {
    // Looks the unit up with find, as indexing would add an entry and cannot be done in a const
    // method. A unit that was never loaded is simply not ready.
    auto it = _units.find(UnitKey{format, adUnitId});
    return it != _units.end() && it->second.state == UnitState::State::Ready;
}

// Runs the checks in a fixed order: initialised, nothing on screen, advert loaded. A show refused
// by one of them leaves a loaded advert in place for a later try, and each refusal queues one
// DisplayFailed event carrying the placement.
void SimulatedAdverts::Show(AdFormat format, const std::string& adUnitId,
                            std::string_view placement, std::string_view call) {
    OrderedJson values = UnitValues(adUnitId);
    values["placement"] = placement;
    _writer.Call(kBackend, call, std::move(values));
    AdInfo info;
    info.adUnitIdentifier = adUnitId;
    info.adFormat = format;
    info.networkName = kNetworkName;
    info.placement = std::string(placement);
    info.revenue = RevenueOf(format);
    auto fail = [&](AdErrorInfo error) {
        Fire(format, AdEventKind::DisplayFailed, adUnitId, info, std::move(error));
    };
    if (!_initialized)
        return fail({aderror::kNotInitialized, "the SDK is not initialised"});
    if (_showing)
        return fail({aderror::kAlreadyShowing, "another advert is on screen"});
    if (!IsReady(format, adUnitId))
        return fail({aderror::kNotReady, "no advert is loaded for this unit"});
    // Used up before PlanShowFailure is asked, so an advert that then fails to display is gone too
    // and the unit needs a new load.
    _units[UnitKey{format, adUnitId}].state = UnitState::State::Empty;  // shown once
    if (std::optional<AdErrorInfo> failure = PlanShowFailure(info))
        return fail(*failure);
    // Has to be set before Opened, which may call Close straight away; Close does nothing while
    // _showing is empty. The reward flag is cleared here so that each show can grant once.
    _showing = info;
    _rewardGranted = false;
    QueueFocus(false);
    Fire(format, AdEventKind::Displayed, adUnitId, info);
    Fire(format, AdEventKind::RevenuePaid, adUnitId, info);
    // Comes last so that the opening events are queued ahead of the closing ones. A rewarded
    // advert closed at once as watched queues: focus lost, Displayed, RevenuePaid, ReceivedReward,
    // Hidden, focus back.
    Opened(info);
}

void SimulatedAdverts::Close(bool watchedToTheEnd) {
    if (!_showing)
        return;
    // The reward must come before the reset below, since GrantReward reads _showing. For an
    // interstitial, or a reward already granted, the call has no effect.
    if (watchedToTheEnd)
        GrantReward();
    // Copied because the event and the Closed hook still need the details after _showing is
    // emptied. With it emptied first, a Closed override finds the screen free and may start
    // another show.
    AdInfo info = *_showing;
    _showing.reset();
    Fire(info.adFormat, AdEventKind::Hidden, info.adUnitIdentifier, info);
    QueueFocus(true);
    Closed(info, watchedToTheEnd);
}

void SimulatedAdverts::GrantReward() {
    if (!_showing || _showing->adFormat != AdFormat::Rewarded || _rewardGranted)
        return;
    _rewardGranted = true;
    Fire(AdFormat::Rewarded, AdEventKind::ReceivedReward, _showing->adUnitIdentifier, *_showing, {},
         AdReward{"reward", 1});
}

// Goes through the same queue as the events, so the focus notice keeps its place among them; the
// engine to notify is supplied at delivery.
void SimulatedAdverts::QueueFocus(bool focused) {
    Queue([focused](Engine& engine) { engine.SendApplicationFocus(focused); });
}

void SimulatedAdverts::Fire(AdFormat format, AdEventKind kind, const std::string& adUnitId,
                            AdInfo info, AdErrorInfo error, AdReward reward) {
    // Lets a test fire an event with a bare AdInfo and still have listeners see the unit. The
    // format is overwritten in any case, so the info cannot disagree with the group of listeners
    // chosen below.
    if (info.adUnitIdentifier.empty())
        info.adUnitIdentifier = adUnitId;
    info.adFormat = format;
    // Everything is captured by value because the closure runs after the caller has returned; only
    // this is a pointer, so the object must outlive its queued events.
    Queue([this, format, kind, adUnitId, info = std::move(info), error = std::move(error),
           reward = std::move(reward)](Engine&) {
        OrderedJson values = UnitValues(adUnitId);
        if (kind == AdEventKind::LoadFailed || kind == AdEventKind::DisplayFailed) {
            values["code"] = error.code;
            values["message"] = error.message;
        } else {
            values["network"] = info.networkName;
            values["placement"] = info.placement;
        }
        if (kind == AdEventKind::RevenuePaid)
            values["revenue"] = info.revenue;
        if (kind == AdEventKind::ReceivedReward) {
            values["label"] = reward.label;
            values["amount"] = reward.amount;
        }
        // Journalled before the listeners run, so this record precedes those of any SDK calls they
        // make. A paid MRec impression is named "mrec_revenue_paid".
        _writer.Event(kBackend, std::string(RecordPrefixOf(format)) + "_" + NameOf(kind),
                      std::move(values));

        const bool fullScreen = format == AdFormat::Interstitial || format == AdFormat::Rewarded;
        if (fullScreen) {
            FullScreenAdEvents& events = format == AdFormat::Rewarded
                                             ? static_cast<FullScreenAdEvents&>(rewarded)
                                             : interstitial;
            switch (kind) {
                case AdEventKind::Loaded:
                    return events.loaded.Invoke(adUnitId, info);
                case AdEventKind::LoadFailed:
                    return events.loadFailed.Invoke(adUnitId, error);
                case AdEventKind::Displayed:
                    return events.displayed.Invoke(adUnitId, info);
                case AdEventKind::Clicked:
                    return events.clicked.Invoke(adUnitId, info);
                case AdEventKind::Hidden:
                    return events.hidden.Invoke(adUnitId, info);
                case AdEventKind::DisplayFailed:
                    return events.displayFailed.Invoke(adUnitId, error, info);
                case AdEventKind::RevenuePaid:
                    return events.revenuePaid.Invoke(adUnitId, info);
                case AdEventKind::ReceivedReward:
                    // The shared reference serves both full-screen formats, but rewards are raised
                    // on rewarded itself. One fired by hand for an interstitial is journalled and
                    // reaches no listener.
                    if (format == AdFormat::Rewarded)
                        rewarded.receivedReward.Invoke(adUnitId, reward, info);
                    return;
                case AdEventKind::Expanded:
                case AdEventKind::Collapsed:
                    return;  // banner-only events
            }
            return;
        }
        BannerAdEvents& events = format == AdFormat::MRec ? mrec : banner;
        switch (kind) {
            case AdEventKind::Loaded:
                return events.loaded.Invoke(adUnitId, info);
            case AdEventKind::LoadFailed:
                return events.loadFailed.Invoke(adUnitId, error);
            case AdEventKind::Clicked:
                return events.clicked.Invoke(adUnitId, info);
            case AdEventKind::RevenuePaid:
                return events.revenuePaid.Invoke(adUnitId, info);
            case AdEventKind::Expanded:
                return events.expanded.Invoke(adUnitId, info);
            case AdEventKind::Collapsed:
                return events.collapsed.Invoke(adUnitId, info);
            case AdEventKind::Displayed:
            case AdEventKind::Hidden:
            case AdEventKind::DisplayFailed:
            case AdEventKind::ReceivedReward:
                // These kinds have no banner listeners; firing one for a banner still leaves its
                // record.
                return;  // full-screen events
        }
    });
}

// ---------------------------------------------------------------------------------------
// Banners: created at a position, shown or hidden, refreshed; a created banner loads.

void SimulatedAdverts::BannerCall(std::string_view call, const std::string& adUnitId) {
    _writer.Call(kBackend, call, UnitValues(adUnitId));
}

void SimulatedAdverts::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    OrderedJson values = UnitValues(adUnitId);
    values["position"] = NameOf(position);
    _writer.Call(kBackend, "CreateBanner", std::move(values));
    // Creating a banner again reuses its entry: the position is replaced, while shown and
    // autoRefresh keep their values.
    BannerState& state = _banners[adUnitId];
    state.created = true;
    state.position = position;
    // Forgets any earlier load, so creating a banner again starts a new one even if the last was
    // ready or under way, where Load would have ignored the request.
    _units.erase(UnitKey{AdFormat::Banner, adUnitId});
    if (!_initialized) {
        // The banner counts as created but has no load, and Initialize starts none; it takes
        // another CreateBanner.
        Fire(AdFormat::Banner, AdEventKind::LoadFailed, adUnitId, {},
             {aderror::kNotInitialized, "the SDK is not initialised; call Initialize first"});
        return;
    }
    const UnitKey key{AdFormat::Banner, adUnitId};
    UnitState& unit = _units[key];
    LoadPlan plan = PlanLoad(AdFormat::Banner, adUnitId);
    unit.fills = plan.result != LoadPlan::Result::Fails;
    unit.error = plan.error;
    unit.wait = plan.delay;
    unit.state =
        plan.result == LoadPlan::Result::Held ? UnitState::State::Held : UnitState::State::Loading;
    if (unit.state == UnitState::State::Loading && unit.wait <= 0)
        FinishLoad(key, unit);
}

// Only journalled: the colour, as an array of four numbers, is not kept in BannerState.
void SimulatedAdverts::SetBannerBackgroundColor(const std::string& adUnitId, float r, float g,
                                                float b, float a) {
    OrderedJson values = UnitValues(adUnitId);
    values["color"] = {r, g, b, a};
    _writer.Call(kBackend, "SetBannerBackgroundColor", std::move(values));
}

void SimulatedAdverts::SetBannerExtraParameter(const std::string& adUnitId, std::string_view key,
                                               std::string_view value) {
    OrderedJson values = UnitValues(adUnitId);
    values["key"] = key;
    values["value"] = value;
    _writer.Call(kBackend, "SetBannerExtraParameter", std::move(values));
}

void SimulatedAdverts::ShowBanner(const std::string& adUnitId) {
    BannerCall("ShowBanner", adUnitId);
    // A show before CreateBanner leaves shown false, and a later CreateBanner does not turn it on.
    _banners[adUnitId].shown = _banners[adUnitId].created;
}

void SimulatedAdverts::HideBanner(const std::string& adUnitId) {
    BannerCall("HideBanner", adUnitId);
    _banners[adUnitId].shown = false;
}

void SimulatedAdverts::DestroyBanner(const std::string& adUnitId) {
    BannerCall("DestroyBanner", adUnitId);
    _banners.erase(adUnitId);
    // Drops a load that is waiting or held, so neither Tick nor FinishHeldLoads can end it later.
    // Events already queued are not withdrawn here.
    _units.erase(UnitKey{AdFormat::Banner, adUnitId});
}

void SimulatedAdverts::StartBannerAutoRefresh(const std::string& adUnitId) {
    BannerCall("StartBannerAutoRefresh", adUnitId);
    // Only a flag for BannerOf to report; no further loads are started from it.
    _banners[adUnitId].autoRefresh = true;
}

void SimulatedAdverts::StopBannerAutoRefresh(const std::string& adUnitId) {
    BannerCall("StopBannerAutoRefresh", adUnitId);
    _banners[adUnitId].autoRefresh = false;
}

// Returns a copy, and the defaults for a banner that is unknown or destroyed: not created, not
// shown, at BottomCenter.
SimulatedAdverts::BannerState SimulatedAdverts::BannerOf(const std::string& adUnitId) const {
    auto it = _banners.find(adUnitId);
    return it != _banners.end() ? it->second : BannerState{};
}

}  // namespace engine::sdk
