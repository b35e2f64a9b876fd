// The notification queue on the shipped main scene: order and timing of the bars, one
// soft haptic pulse per bar, the fade overlap, clearing, and nothing allocated per frame.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/flow/ui_loading.h"
#include "game/presentation/sound_manager.h"
#include "support/allocation/allocation_counter.h"
#include "tests/game/presentation/notification_fixture.h"

namespace {

using noticetest::Bars;
using noticetest::NotificationTest;

// Feeds messages to the controller, lets engine time pass and compares the bars on screen, the
// recorded pulses and whether the show routine still runs. The routine ends before the last bar
// has left, so IsShowing() and Shown() are checked separately. Pulses add up from the start of a
// test, because the fixture clears the record in SetUp(). Samples are taken a quarter or half
// second away from the changes, where the rounding of a frame cannot alter the result.
struct Moment {
    float at;  // seconds after the messages were added
    Bars shown;
    long pulses;
    bool showing;  // the show routine still runs
};

// Each bar shows for a second, then stays one more second under the next one.
TEST_F(NotificationTest, ThreeMessagesInOneFrameShowOnePerSecondInOrderWithOnePulseEach) {
    notices->AddNotification("First");
    notices->AddNotification("Second");
    notices->AddNotification("Third");
    // First is up from 0 to 2 s, Second from 1 to 3 s and Third from 2 to 4 s. The routine ends at
    // 3 s, when Third's own second is over but the bar is still there.
    const Moment timeline[] = {
        {0.0f, {"First"}, 1, true},
        {0.5f, {"First"}, 1, true},
        {1.25f, {"First", "Second"}, 2, true},
        {1.75f, {"First", "Second"}, 2, true},
        {2.25f, {"Second", "Third"}, 3, true},
        {3.25f, {"Third"}, 3, false},
        {4.25f, {}, 3, false},
    };
    float now = 0;
    for (const Moment& m : timeline) {
        // The times are absolute, so only the difference is run: from 0.5 to 1.25 s that is 0.75
        // s.
        engine.RunSeconds(m.at - now);
        now = m.at;
        EXPECT_EQ(Shown(), m.shown) << "at " << m.at << " s";
        EXPECT_EQ(SoftPulses(), m.pulses) << "at " << m.at << " s";
        EXPECT_EQ(notices->IsShowing(), m.showing) << "at " << m.at << " s";
    }
    EXPECT_TRUE(notices->allNotificationBarScripts.empty());
    EXPECT_EQ(notices->gameObject->Children().size(), 1u) << "only the template is left";
}

TEST_F(NotificationTest, AMessageAddedWhileTheLastBarFadesShowsAtOnce) {
    notices->AddNotification("First");
    engine.RunSeconds(1.25f);
    ASSERT_FALSE(notices->IsShowing()) << "the queue emptied at one second";
    ASSERT_EQ(Shown(), Bars{"First"}) << "still fading";
    notices->AddNotification("Second");
    // No frame runs between adding and checking: the bar, its pulse and the new routine all come
    // from within AddNotification().
    EXPECT_TRUE(notices->IsShowing());
    EXPECT_EQ(Shown(), (Bars{"First", "Second"}));
    EXPECT_EQ(SoftPulses(), 2);
    engine.RunSeconds(1);  // 2.25 s: the first is gone, the second still up
    EXPECT_EQ(Shown(), Bars{"Second"});
}

TEST_F(NotificationTest, CleaningDuringAWaitRemovesEverythingAndShowsNothingMore) {
    notices->AddNotification("First");
    notices->AddNotification("Second");
    // First is still within its second, so the routine is waiting and Second is queued without
    // having pulsed.
    engine.RunSeconds(0.5f);
    notices->CleanNotifications();
    EXPECT_TRUE(Shown().empty()) << "gone at once";
    EXPECT_TRUE(notices->allNotificationBarScripts.empty());
    // Long enough for Second to have come at 1 s, had it survived the cleaning; the pulse count
    // would give it away even after it was gone.
    engine.RunSeconds(3);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(SoftPulses(), 1) << "the second bar never showed";
    EXPECT_FALSE(notices->IsShowing()) << "the routine found its bar gone and ended";

    notices->AddNotification("Third");
    EXPECT_EQ(Shown(), Bars{"Third"}) << "a later message starts a new routine";
}

// Something else destroying a queued bar must not leave the routine waiting on nothing.
TEST_F(NotificationTest, ABarDestroyedElsewhereIsSkipped) {
    notices->AddNotification("First");
    notices->AddNotification("Second");
    notices->AddNotification("Third");
    // The list is in the order of adding, so index 1 is Second. Third then takes the turn at 1 s
    // and is already up at 1.25 s, with no empty second in between.
    engine.Destroy(notices->allNotificationBarScripts[1]->gameObject);
    engine.RunSeconds(1.25f);
    EXPECT_EQ(Shown(), (Bars{"First", "Third"}));
    EXPECT_EQ(SoftPulses(), 2);
}

TEST_F(NotificationTest, WithHapticsOffTheBarsShowWithoutPulses) {
    // The call takes no value, so the assertion below makes sure that it left haptics off.
    game::SoundManager::SetHapticState();
    ASSERT_FALSE(game::SoundManager::CanPlayHaptic);
    notices->AddNotification("First");
    notices->AddNotification("Second");
    engine.RunSeconds(1.25f);
    EXPECT_EQ(Shown(), (Bars{"First", "Second"}));
    EXPECT_EQ(SoftPulses(), 0);
}

TEST_F(NotificationTest, TheTestMessageQueuesLikeAnyOther) {
    notices->TestAdd();
    EXPECT_EQ(Shown(), Bars{game::NotificationController::kTestMessage});
}

TEST_F(NotificationTest, ABarOnScreenAndTheIdleControllerAllocateNothingPerFrame) {
    // Start-up loading has to be over first, or its own allocations could be counted against the
    // notifications.
    ASSERT_TRUE(player.RunUntil([] { return !game::UiLoading::Instance->IsLoading(); }, 15,
                                "the end of the menu's start-up loading"));
    engine.RunSeconds(1);
    notices->AddNotification("First");
    engine.RunSeconds(0.5f);  // slid in, waiting out its second
    {
        // Counts from its construction, so the block limits it to these steps. At sixty frames a
        // second they end near 0.83 s, before the bar's second is over.
        cqtest::CountAllocations allocations;
        engine.Step(20);
        EXPECT_EQ(allocations.Count(), 0) << "a bar on screen";
    }
    engine.RunSeconds(2);
    ASSERT_TRUE(Shown().empty());
    // Created after the Shown() check, which builds a vector of strings and would itself be
    // counted.
    cqtest::CountAllocations allocations;
    engine.Step(30);
    EXPECT_EQ(allocations.Count(), 0) << "the idle controller";
}

TEST_F(NotificationTest, WithoutATemplateAMessageIsRefusedWithWhatToSet) {
    notices->notificationBarScriptPrefab = nullptr;
    engine::LogCapture log;
    notices->AddNotification("Lost");
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(log.Count("has no template bar, so \"Lost\" is not shown; set its "
                        "'notificationBarScriptPrefab'"),
              1);
}

}  // namespace
