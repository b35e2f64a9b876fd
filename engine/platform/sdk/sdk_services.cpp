// The SDK module: back-end ownership and the quit handlers.
#include "engine/platform/sdk/sdk_services.h"

#include <stdexcept>

namespace engine::sdk {

SdkServices::SdkServices(SdkBackends backends) : _backends(std::move(backends)) {
    if (!_backends.gameAnalytics || !_backends.attribution || !_backends.appAnalytics ||
        !_backends.push || !_backends.crashReporter || !_backends.haptics || !_backends.ratePopup ||
        !_backends.adverts)
        throw std::invalid_argument(
            "SdkServices: every back-end (game analytics, attribution, app analytics, push, "
            "crash reporter, haptics, rate pop-up, adverts) must be given");
}

void SdkServices::AddQuitHandler(std::function<void()> handler) {
    if (handler)
        _quitHandlers.push_back(std::move(handler));
}

void SdkServices::OnFrameStart() {
    _backends.adverts->DeliverQueued(GetEngine());
}

void SdkServices::OnApplicationQuit() {
    // A handler may add another; that one waits for a later quit notice.
    const size_t count = _quitHandlers.size();
    for (size_t i = 0; i < count; ++i) {
        std::function<void()> handler = _quitHandlers[i];
        handler();
    }
}

}  // namespace engine::sdk
