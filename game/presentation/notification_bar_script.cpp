// A notification bar's label.
#include "game/presentation/notification_bar_script.h"

#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_of.h"

namespace game {

// Writes the message straight into the linked label and reads it back from there, so the bar keeps
// no copy of its own; without a label the text is lost apart from the logged error.
void NotificationBarScript::SetMsg(const std::string& msg) {
    if (engine::Text* label = notificationText.Get()) {
        label->text = msg;
        return;
    }
    Debug::LogError(engine::Format(
        "NotificationBarScript on '{0}' has no label, so the message \"{1}\" is not shown; set "
        "its 'notificationText'",
        gameObject->Path(), msg));
}

const std::string& NotificationBarScript::Msg() const {
    // The method returns a reference, so the empty result needs a string that outlives the call; a
    // local one would dangle.
    static const std::string kNone;
    const engine::Text* label = notificationText.Get();
    return label != nullptr ? label->text : kNone;
}

void NotificationBarScript::Reflect(engine::Reflector<NotificationBarScript>& r) {
    r.Field("notificationText", &NotificationBarScript::notificationText)
        .CheckLinks(&NotificationBarScript::ValidateLinks);
}

void NotificationBarScript::ValidateLinks(const NotificationBarScript& bar,
                                          engine::FieldProblems& problems) {
    // Reports the missing label when links are checked, before a message depends on it.
    if (!bar.notificationText)
        problems.Add("notificationText", "set the text that shows the message");
}

}  // namespace game

CQ_REGISTER_COMPONENT(game::NotificationBarScript)
