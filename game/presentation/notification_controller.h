// NotificationController: short in-game messages, each on its own bar, one after another.
// AddNotification copies the switched-off template bar under the controller and queues the
// copy; one show routine at a time takes the oldest queued bar, shows it with a soft haptic
// pulse, waits `delayBetween` seconds of game time, then drops it from the queue and
// destroys it one second later (it stays on screen under the next bar for that second).
// The routine ends when the queue is empty; the next message starts a new one.
//
// Bars that something else destroyed are skipped, so a cleared or broken queue never keeps
// the routine waiting on nothing. A controller switched off with bars queued shows them
// when it is switched on again.
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "game/presentation/notification_bar_script.h"

namespace game {

class NotificationController : public engine::Behaviour {
  public:
    static constexpr float kFadeSeconds = 1;  // a bar's time on screen after the next shows
    static constexpr const char* kTestMessage = "Test Notification";

    static inline engine::Ref<NotificationController> instance;

    // Queued bars, oldest first; the bar on screen stays first until its time is up.
    std::vector<engine::Ref<NotificationBarScript>> allNotificationBarScripts;
    engine::Ref<NotificationBarScript> notificationBarScriptPrefab;  // kept switched off
    float delayBetween = 1;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    void AddNotification(const std::string& msg);
    // Destroys every queued bar at once; a running show routine finds nothing left and ends.
    void CleanNotifications();
    // A designer's aid: queues kTestMessage.
    void TestAdd() { AddNotification(kTestMessage); }

    bool IsShowing() const;

    static void Reflect(engine::Reflector<NotificationController>& r);
    static void Validate(const NotificationController& controller, engine::FieldProblems& problems);
    static void ValidateLinks(const NotificationController& controller,
                              engine::FieldProblems& problems);

  private:
    engine::Routine ShowRoutine();
    void StartShowing();

    engine::RoutineHandle _showRoutine;
};

}  // namespace game
