// A full-screen ad unit's reload after every hide and every failure to display.
#include "kit/ads/reload_after_show.h"

namespace Game::Scripts::Ads {

using engine::sdk::AdErrorInfo;
using engine::sdk::AdInfo;

// UNIT is the owner's own id, which outlives this.
ReloadAfterShow::ReloadAfterShow(engine::sdk::FullScreenAdEvents& events, const std::string& unit,
                                 std::function<void()> reload)
    : _events(events) {
    _displayFailed = _events.displayFailed.AddListener(
        [&unit, reload](const std::string& shown, const AdErrorInfo&, const AdInfo&) {
            if (shown == unit)
                reload();
        });
    _hidden = _events.hidden.AddListener([&unit, reload](const std::string& shown, const AdInfo&) {
        if (shown == unit)
            reload();
    });
}

ReloadAfterShow::~ReloadAfterShow() {
    _events.displayFailed.RemoveListener(_displayFailed);
    _events.hidden.RemoveListener(_hidden);
}

}  // namespace Game::Scripts::Ads
