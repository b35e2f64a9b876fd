// The app analytics SDK: named events with ordered parameters (the advert-impression event).
// Stand-in: RecordedAppAnalytics.
#pragma once

#include <string_view>

#include "engine/platform/sdk/sdk_record.h"

namespace engine::sdk {

class AppAnalytics {
  public:
    virtual ~AppAnalytics() = default;
    // PARAMETERS is a JSON object; its members keep their order.
    virtual void LogEvent(std::string_view eventName, const OrderedJson& parameters) = 0;
};

}  // namespace engine::sdk
