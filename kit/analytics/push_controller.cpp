// Push start-up from the build's settings and the crash-capture quit handler.
#include "kit/analytics/push_controller.h"

#include "engine/core/engine.h"
#include "engine/core/type_of.h"
#include "engine/data/asset_name_check.h"
#include "engine/data/resources.h"
#include "engine/platform/sdk/sdk_services.h"
#include "kit/data/push_settings.h"
#include "kit/utils/crash_capture.h"
#include "kit/utils/custom_debug.h"

namespace Game::Scripts::Analytics {

using Kite::CustomDebug;

// Awake settles the push id and Start uses it, so the work relies on waking coming before
// starting. An id already set in code is kept; otherwise it comes from the settings asset, and
// only if that asset reports no problems. A failure leaves appID empty, which Start takes as the
// sign to log and leave push alone. CheckSettings makes the same exception for an id set in code.
void PushController::Awake() {
    // Placed before the early returns, so the quit handler is registered whatever becomes of the
    // id.
    Kite::SwitchOffExceptionCaptureOnQuit(GetEngine());
    if (!appID.empty())
        return;
    auto* settings = GetEngine().GetResources().Load<Data::PushSettings>(kSettingsAsset);
    if (settings == nullptr)
        return;  // Resources has logged why
    // Every problem is logged before giving up, and appID stays empty so that a malformed id never
    // reaches the SDK.
    if (std::vector<std::string> problems = settings->Problems(); !problems.empty()) {
        for (const std::string& problem : problems)
            CustomDebug::LogError("PushController: " + problem);
        return;
    }
    appID = settings->AppId();
}

void PushController::CheckSettings(const PushController& push, const engine::AssetNameCheck& names,
                                   engine::FieldProblems& problems) {
    if (!push.appID.empty())
        return;  // set in code before it wakes: the asset is not read
    // An empty result means the asset passed the check by name and type; other text is passed on
    // with the consequence added.
    std::string problem =
        names.DataAsset(kSettingsAsset, engine::TypeOf<Data::PushSettings>().name);
    if (!problem.empty())
        problems.Add(kSettingsAsset, problem + "; push notifications are not started without it");
}

void PushController::Start() {
    // Catches both ways Awake can leave the id empty, a failed load and rejected values, and says
    // what that costs.
    if (appID.empty()) {
        CustomDebug::LogError(
            "PushController: no push application id (assets/resources/PushSettings.json); push "
            "notifications are not started");
        return;
    }
    auto* sdk = GetEngine().GetModule<engine::sdk::SdkServices>();
    if (sdk == nullptr) {
        CustomDebug::LogError("PushController: the run has no outside SDKs; push is not started");
        return;
    }
    sdk->GetPush().Initialize(appID);
}

}  // namespace Game::Scripts::Analytics

CQ_REGISTER_COMPONENT(Game::Scripts::Analytics::PushController)
