// Game analytics calls, each after starting the SDK once.
#include "kit/analytics/ga_helper.h"

#include "engine/platform/sdk/sdk_services.h"
#include "kit/utils/kite_services.h"

namespace Game::Scripts::Analytics {

namespace {
// The SDK, started; null (logged) when the run has none.
engine::sdk::GameAnalytics* Started(std::string_view caller) {
    // The public calls all go through Started, which fetches the SDK from the bound run,
    // initialises it if that has not been done, and returns a pointer or null. The senders pass
    // their arguments on when they get a pointer and do nothing on null. No state is kept here:
    // whether the SDK has started is asked of the SDK each time.
    engine::sdk::SdkServices* sdk = Kite::Services::Sdk(caller);
    if (sdk == nullptr)
        return nullptr;
    engine::sdk::GameAnalytics& analytics = sdk->GetGameAnalytics();
    // Whichever call comes first does the initialising, so callers need not run InitCheck
    // beforehand.
    if (!analytics.IsInitialized())
        analytics.Initialize();
    // Points at the object the SDK services hand out by reference; callers use it at once and do
    // not own it.
    return &analytics;
}
}  // namespace

void GAHelper::InitCheck() {
    // The pointer is dropped because only the start is wanted.
    Started("GAHelper.InitCheck");
}

void GAHelper::SendDesignEvent(std::string_view progressionOfTutor) {
    if (auto* analytics = Started("GAHelper.SendDesignEvent"))
        analytics->AddDesignEvent(progressionOfTutor);
}

void GAHelper::SendBusinessEvent(int price, std::string_view itemType, std::string_view itemID,
                                 std::string_view currency) {
    // The SDK call takes the currency first and the price second, unlike this method's own
    // parameters.
    if (auto* analytics = Started("GAHelper.SendBusinessEvent"))
        analytics->AddBusinessEvent(currency, price, itemType, itemID, "test receipt");
}

void GAHelper::SendProgressionEvent(std::string_view key,
                                    engine::sdk::ProgressionStatus progressStatus) {
    if (auto* analytics = Started("GAHelper.SendProgressionEvent"))
        analytics->AddProgressionEvent(progressStatus, key);
}

void GAHelper::SendADEvent(engine::sdk::AdAction adAction, engine::sdk::AdType adType,
                           std::string_view placement) {
    // The SDK name is the same for all advert events, so callers choose only action, type and
    // placement.
    if (auto* analytics = Started("GAHelper.SendADEvent"))
        analytics->AddAdEvent(adAction, adType, AdSdkName, placement);
}

void GAHelper::SendResourceEvent(engine::sdk::ResourceFlowType resourceFlowType,
                                 std::string_view resourceType, float count,
                                 std::string_view source, std::string_view changeReason) {
    // The change reason goes before the source, the reverse of the parameter order above. Both are
    // string views, so the compiler would not notice a swap.
    if (auto* analytics = Started("GAHelper.SendResourceEvent"))
        analytics->AddResourceEvent(resourceFlowType, resourceType, count, changeReason, source);
}

}  // namespace Game::Scripts::Analytics
