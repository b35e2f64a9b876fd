// The push-notification SDK: started once with the build's push application id.
// Stand-in: RecordedPushNotifications.
#pragma once

#include <string>

namespace engine::sdk {

class PushNotifications {
  public:
    virtual ~PushNotifications() = default;
    virtual void Initialize(const std::string& appId) = 0;
    virtual bool IsInitialized() const = 0;
};

}  // namespace engine::sdk
