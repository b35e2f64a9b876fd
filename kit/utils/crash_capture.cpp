// The quit handler that switches the crash reporter's exception capture off.
#include "kit/utils/crash_capture.h"

#include "engine/core/engine.h"
#include "engine/platform/sdk/sdk_services.h"
#include "kit/utils/custom_debug.h"

namespace Kite {

void SwitchOffExceptionCaptureOnQuit(engine::Engine& engine) {
    auto* sdk = engine.GetModule<engine::sdk::SdkServices>();
    if (sdk == nullptr) {
        CustomDebug::LogError(
            "no crash reporter in this run (engine::sdk::SdkServices); the quit handler is not "
            "registered");
        return;
    }
    // The module outlives every scene object, so the handler may hold it.
    sdk->AddQuitHandler([sdk] { sdk->GetCrashReporter().SetExceptionCapture(false); });
}

}  // namespace Kite
