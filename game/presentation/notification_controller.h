// NotificationController: the in-game message bars. Declared here with what the driving
// controls call; the bars themselves arrive with the garage and its notifications.
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace game {

class NotificationController : public engine::Behaviour {
  public:
    static inline engine::Ref<NotificationController> instance;

    virtual void AddNotification(const std::string& msg) = 0;
};

}  // namespace game
