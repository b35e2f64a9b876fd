// Names of the advert enumerations and the frame's event delivery.
#include "engine/platform/sdk/adverts.h"

namespace engine::sdk {

// Turns advert enumerations into text and hands queued events to their handlers once per frame.
// DeliverQueued works with two lists, so handlers can queue more while the current batch runs.
const char* NameOf(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "INTER";
        case AdFormat::Rewarded:
            return "REWARDED";
        case AdFormat::Banner:
            return "BANNER";
        case AdFormat::MRec:
            return "MREC";
    }
    // Reached only by a value outside the enumeration, such as one cast from an integer.
    return "INTER";
}

const char* NameOf(BannerPosition position) {
    switch (position) {
        case BannerPosition::TopLeft:
            return "TopLeft";
        case BannerPosition::TopCenter:
            return "TopCenter";
        case BannerPosition::TopRight:
            return "TopRight";
        case BannerPosition::Centered:
            return "Centered";
        case BannerPosition::CenterLeft:
            return "CenterLeft";
        case BannerPosition::CenterRight:
            return "CenterRight";
        case BannerPosition::BottomLeft:
            return "BottomLeft";
        case BannerPosition::BottomCenter:
            return "BottomCenter";
        case BannerPosition::BottomRight:
            return "BottomRight";
    }
    return "BottomCenter";
}

std::string AdErrorInfo::ToString() const {
    return "code " + std::to_string(code) + ": " + message;
}

void Adverts::DeliverQueued(Engine& engine) {
    // Tick goes first, so events it queues go out in this same call, not a frame later.
    Tick(engine);
    if (_queue.empty())
        return;
    // What handlers queue now waits for the next frame.
    _delivering.swap(_queue);
    for (Delivery& delivery : _delivering)
        delivery(engine);
    _delivering.clear();
}

}  // namespace engine::sdk
