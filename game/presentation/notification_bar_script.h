// NotificationBarScript: one message bar of the notification controller. The controller
// copies a switched-off template bar per message and shows the copies one by one; the bar
// itself only carries the label (its look and slide-in are prefab data,
// assets/prefabs/ui/notification_bar.json).
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/ui/text.h"

namespace game {

class NotificationBarScript : public engine::Behaviour {
  public:
    engine::Ref<engine::Text> notificationText;

    void SetMsg(const std::string& msg);
    // The label's text, "" without a label.
    const std::string& Msg() const;

    static void Reflect(engine::Reflector<NotificationBarScript>& r);
    static void ValidateLinks(const NotificationBarScript& bar, engine::FieldProblems& problems);
};

}  // namespace game
