// The notification queue and its show routine.
#include "game/presentation/notification_controller.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_of.h"
#include "engine/platform/sdk/haptics.h"
#include "engine/ui/rect_transform.h"  // the bars' reflected fields need it whole
#include "game/data/game_run.h"
#include "game/presentation/miral_haptic_feed_back.h"

namespace game {

namespace {
// Keeps messages as switched-off bar copies in a queue and shows them in order from a single
// routine. AddNotification appends and starts the routine if none is running; ShowRoutine leaves
// the shown bar at the front until its time is up, then removes it. CleanNotifications may empty
// the queue during that wait, so the routine checks the front again afterwards.
const bool kResetHooked = GameRun::AddResetHook([] { NotificationController::instance = nullptr; });
}  // namespace

void NotificationController::Awake() {
    instance = this;
}

// Messages added while the object was inactive were only queued, and this starts showing them. A
// bar interrupted by a switch-off is still at the front, so it gets its full time again.
void NotificationController::OnEnable() {
    if (!allNotificationBarScripts.empty())
        StartShowing();
}

void NotificationController::OnDestroy() {
    // If another controller has since taken over in Awake, its registration must stay.
    if (instance.Get() == this)
        instance = nullptr;
}

void NotificationController::AddNotification(const std::string& msg) {
    NotificationBarScript* bar = notificationBarScriptPrefab.Get();
    if (bar == nullptr) {
        Debug::LogError(engine::Format(
            "NotificationController on '{0}' has no template bar, so \"{1}\" is not shown; set "
            "its 'notificationBarScriptPrefab'",
            gameObject->Path(), msg));
        return;
    }
    engine::GameObject* copy = GetEngine().Instantiate(*bar->gameObject, transform);
    copy->SetActive(false);
    auto* queued = copy->GetComponent<NotificationBarScript>();
    queued->SetMsg(msg);
    allNotificationBarScripts.emplace_back(queued);
    // A running routine reaches the new bar by itself; a second one would work on the same front
    // entry.
    if (!IsShowing() && gameObject->ActiveInHierarchy())
        StartShowing();
}

// Bars whose time is up have already left the queue and finish their delayed destruction
// undisturbed. A running routine is not stopped: cleaning 0.5 s into a 2 s wait makes a message
// added right away appear 1.5 s later.
void NotificationController::CleanNotifications() {
    for (const engine::Ref<NotificationBarScript>& bar : allNotificationBarScripts) {
        if (NotificationBarScript* shown = bar.Get()) {
            shown->gameObject->SetActive(false);  // gone from the screen this frame
            GetEngine().Destroy(shown->gameObject);
        }
    }
    allNotificationBarScripts.clear();
}

bool NotificationController::IsShowing() const {
    return _showRoutine && GetEngine().Routines().IsRunning(_showRoutine);
}

void NotificationController::StartShowing() {
    if (!IsShowing())
        _showRoutine = StartCoroutine(ShowRoutine());
}

engine::Routine NotificationController::ShowRoutine() {
    while (!allNotificationBarScripts.empty()) {
        // A copy of the Ref is held because the queue can change during the wait, which would
        // leave a reference to its front dangling.
        engine::Ref<NotificationBarScript> bar = allNotificationBarScripts.front();
        if (!bar) {
            allNotificationBarScripts.erase(allNotificationBarScripts.begin());
            continue;
        }
        bar->gameObject->SetActive(true);
        Miral_HapticFeedBack::GenerateVibration(engine::sdk::HapticPreset::SoftImpact);
        co_await engine::Seconds{delayBetween};
        // After a clean-up the front may be a newer bar that has not been shown yet; erasing it
        // unchecked would lose its message.
        if (bar && !allNotificationBarScripts.empty() && allNotificationBarScripts.front() == bar) {
            allNotificationBarScripts.erase(allNotificationBarScripts.begin());
            // The bar stays active for kFadeSeconds more while the loop moves on, so the next one
            // can appear during that time.
            GetEngine().Destroy(bar->gameObject, kFadeSeconds);
        }
    }
    _showRoutine = {};
}

void NotificationController::Reflect(engine::Reflector<NotificationController>& r) {
    r.Field("notificationBarScriptPrefab", &NotificationController::notificationBarScriptPrefab)
        .Field("delayBetween", &NotificationController::delayBetween)
        .Method("TestAdd", &NotificationController::TestAdd)
        .Method("CleanNotifications", &NotificationController::CleanNotifications)
        .Check(&NotificationController::Validate)
        .CheckLinks(&NotificationController::ValidateLinks);
}

void NotificationController::Validate(const NotificationController& controller,
                                      engine::FieldProblems& problems) {
    // NaN compares false with everything, so the sign test alone would let it through.
    if (!std::isfinite(controller.delayBetween) || controller.delayBetween < 0)
        problems.Add("delayBetween",
                     "each bar needs a time on screen of zero seconds or more, in seconds");
}

void NotificationController::ValidateLinks(const NotificationController& controller,
                                           engine::FieldProblems& problems) {
    if (!controller.notificationBarScriptPrefab)
        problems.Add("notificationBarScriptPrefab",
                     "set the switched-off template bar the messages are copied from");
}

}  // namespace game

CQ_REGISTER_COMPONENT(game::NotificationController)
