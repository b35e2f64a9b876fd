// The hint rules on the game's own hint canvas: one hint at a time, done once and for good
// (across runs), repeating hints, requests that do nothing, delayed shows and the dismissal
// that cancels them, and the images kept from catching touches while a hint is asked for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/graphic.h"
#include "support/allocation/allocation_counter.h"
#include "tests/game/modes/hints_fixture.h"

namespace {

using hintstest::HintsTest;

// Each key must be found in the table and the sizes must match. As the 13 keys are all different,
// the table then holds these names and no others, so a hint added to the prefab has to be added
// here too.
TEST_F(HintsTest, TheTableHoldsEveryHintTheGameAsksForAndNoOverlayCatchesTouches) {
    const std::vector<std::string> keys = {"FirstPickCrane",
                                           "SecondPickCrane",
                                           "FirstControllerCraneArm",
                                           "SecondControllerCraneArm",
                                           "FirstRopeConnection",
                                           "SecondRopeConnection",
                                           "ClickOnChangeCamera",
                                           "FirstNext",
                                           "FirstRace",
                                           "1stUpgrade",
                                           "2ndUpgrade",
                                           "3rdUpgrade",
                                           "TapToStart"};
    for (const std::string& key : keys) {
        engine::GameObject* overlay = Overlay(key);
        ASSERT_NE(overlay, nullptr) << key;
        EXPECT_FALSE(overlay->ActiveInHierarchy()) << key << " is up before anyone asked";
        EXPECT_FALSE(Entry(key).repeat) << key;
        for (engine::Graphic* graphic : overlay->GetComponentsInChildren<engine::Graphic>(true))
            EXPECT_FALSE(graphic->raycastTarget)
                << graphic->gameObject->Path() << " would take the touch meant for the widget";
    }
    // Catches what the loop cannot: an entry in the table that the list above lacks.
    EXPECT_EQ(hints->onboardingsContainer.size(), keys.size());
    EXPECT_EQ(game::OnBoardingController::instance.Get(), hints);
}

TEST_F(HintsTest, ShowingAHintHidesTheOthersWithoutMarkingThemDone) {
    // Asked without a delay, the hint must be up by the next step, just as with the explicit 0
    // below.
    hints->EnableOnBoarding("FirstPickCrane");
    run->Step();
    ASSERT_TRUE(Up("FirstPickCrane"));
    // One active name in the list is enough: TapToStart is down here and the answer is still true.
    EXPECT_TRUE(hints->IsOnBoardingActive({"TapToStart", "FirstPickCrane"}));

    hints->EnableOnBoarding("SecondPickCrane", 0);
    run->Step();
    EXPECT_TRUE(Up("SecondPickCrane"));
    EXPECT_FALSE(Up("FirstPickCrane"));
    EXPECT_EQ(UpCount(), 1);
    // Stored falls back to 0, so this holds both for a key never written and for one written as 0.
    EXPECT_EQ(Stored("FirstPickCrane"), 0) << "hidden by another hint is not done";
    EXPECT_FALSE(hints->IsOnBoardingComplete("FirstPickCrane"));

    hints->EnableOnBoarding("FirstPickCrane");
    run->Step();
    EXPECT_TRUE(Up("FirstPickCrane")) << "a hint pushed aside comes back when asked again";
    EXPECT_EQ(UpCount(), 1);
}

TEST_F(HintsTest, ADismissedHintIsDoneForGoodAlsoInTheNextRun) {
    hints->EnableOnBoarding("FirstNext", 0);
    run->Step();
    ASSERT_TRUE(Up("FirstNext"));
    hints->DisableOnboarding("FirstNext");
    // No step comes between the dismissal and these checks: the overlay goes down and the 1 is
    // stored within the call itself.
    EXPECT_FALSE(Up("FirstNext"));
    EXPECT_EQ(Stored("FirstNext"), 1);
    EXPECT_TRUE(hints->IsOnBoardingComplete("FirstNext"));

    hints->EnableOnBoarding("FirstNext", 0);
    // A whole second, not one step, so that a show that comes late is caught as well.
    run->RunSeconds(1);
    EXPECT_FALSE(Up("FirstNext")) << "a done hint came up again";

    // Boot destroys the engine and the store before opening the file again, so what is still known
    // afterwards came from the file. It also replaces hints, canvas and widget; pointers taken
    // from the old run must not be used after it.
    Boot();  // a new session on the same store file
    EXPECT_TRUE(hints->IsOnBoardingComplete("FirstNext"));
    hints->EnableOnBoarding("FirstNext", 0);
    run->RunSeconds(1);
    EXPECT_FALSE(Up("FirstNext")) << "done was forgotten across sessions";
    hints->EnableOnBoarding("FirstRace", 0);
    run->Step();
    EXPECT_TRUE(Up("FirstRace")) << "only the dismissed hint is done";
}

TEST_F(HintsTest, ARepeatingHintShowsAndGoesAnyNumberOfTimes) {
    // The flag is set on this run's entry only; the prefab has it off for every hint, and the next
    // Boot builds the table afresh.
    Entry("FirstRace").repeat = true;
    for (int round = 0; round < 3; ++round) {
        hints->EnableOnBoarding("FirstRace", 0);
        run->Step();
        ASSERT_TRUE(Up("FirstRace")) << "round " << round;
        hints->DisableOnboarding("FirstRace");
        EXPECT_FALSE(Up("FirstRace")) << "round " << round;
    }
    // A stored 1 would mark the hint done and keep it from coming up in the next round.
    EXPECT_EQ(Stored("FirstRace"), 0);
}

TEST_F(HintsTest, ADoneHintTheSceneAuthorsVisibleIsHiddenWhenTheControllerStarts) {
    // Written straight to the store, past the controller, so the key has to be spelled exactly as
    // Stored reads it.
    ASSERT_TRUE(prefs->SetInt("OnBoarding->1stUpgrade", 1));
    Overlay("1stUpgrade")->SetActive(true);
    Overlay("2ndUpgrade")->SetActive(true);
    // The controller already started in Boot, before the 1 was stored. Switching the canvas off
    // and on makes it look at the store again, and the hiding must happen within SetActive, as no
    // step follows.
    canvas->SetActive(false);
    canvas->SetActive(true);
    EXPECT_FALSE(Up("1stUpgrade"));
    EXPECT_TRUE(Up("2ndUpgrade")) << "a hint not done stays as the scene set it";
}

// The crane hook asks for its hint every frame its target is under it.
TEST_F(HintsTest, AskingEveryFrameForAHintThatIsUpOrDoneAllocatesNothing) {
    // Both names are built before the counting starts, so building them is not counted.
    const std::string up = "FirstPickCrane", done = "SecondPickCrane";
    // The done hint goes first: shown after the other one, it would push that one aside and
    // nothing would be up during the count.
    hints->EnableOnBoarding(done, 0);
    run->Step();
    hints->DisableOnboarding(done);
    hints->EnableOnBoarding(up, 0);
    run->Step(2);
    ASSERT_TRUE(Up(up));
    cqtest::CountAllocations count;
    for (int frame = 0; frame < 60; ++frame) {
        hints->EnableOnBoarding(up, 0);
        // Asking for the done hint must not hide the one that is up either, which the check after
        // the loop confirms.
        hints->EnableOnBoarding(done, 0);
        run->Step();
    }
    EXPECT_EQ(count.Count(), 0);
    EXPECT_TRUE(Up(up));
    EXPECT_FALSE(Up(done));
}

struct IgnoredRequest {
    const char* what;
    // A plain function pointer, so the lambdas in the table can capture nothing and get the test
    // as their argument.
    void (*prepare)(HintsTest&);
    const char* name;
};

TEST_F(HintsTest, RequestsForNoHintOrToAnInactiveControllerDoNothing) {
    // The first name differs from a real hint only in its small c, so names are matched by case.
    const IgnoredRequest cases[] = {
        {"a name not in the table", [](HintsTest&) {}, "FirstPickcrane"},
        {"an empty name", [](HintsTest&) {}, ""},
        {"a controller whose object is switched off",
         [](HintsTest& t) { t.canvas->SetActive(false); }, "FirstPickCrane"},
    };
    for (const IgnoredRequest& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh run for each case, so a canvas switched off by one does not carry over to the
        // next. The log capture starts after it and sees only what the requests say.
        Boot();
        c.prepare(*this);
        engine::LogCapture log;
        hints->EnableOnBoarding(c.name, 0);
        hints->DisableOnboarding(c.name);
        // Comes after the dismissal, which would otherwise cancel this delayed show and hide a
        // mistake.
        hints->EnableOnBoarding(c.name, 0.2f);
        // Under an inactive canvas no overlay counts as up, so UpCount would be 0 whatever
        // happened. With the canvas back on, half a second is enough for a show kept by mistake
        // from the 0.2 s request to appear.
        canvas->SetActive(true);
        run->RunSeconds(0.5f);
        EXPECT_EQ(UpCount(), 0);
        EXPECT_EQ(Stored(c.name), 0);
        EXPECT_EQ(hints->PendingShows(c.name), 0);
        EXPECT_TRUE(log.lines.empty()) << log.lines.front().text;
    }
    canvas->SetActive(false);
    EXPECT_EQ(game::OnBoardingController::instance.Get(), nullptr)
        << "a switched-off controller is still the one callers reach";
}

TEST_F(HintsTest, ADelayedHintComesUpOnceItsDelayIsOver) {
    hints->EnableOnBoarding("FirstRopeConnection", 0.5f);
    EXPECT_EQ(hints->PendingShows("FirstRopeConnection"), 1);
    // Checked at 0.4 s and 0.6 s, a tenth to either side of the 0.5 s delay, so the length of a
    // frame does not decide the result.
    run->RunSeconds(0.4f);
    EXPECT_FALSE(Up("FirstRopeConnection")) << "up before its delay";
    run->RunSeconds(0.2f);
    EXPECT_TRUE(Up("FirstRopeConnection"));
    EXPECT_EQ(hints->PendingShows("FirstRopeConnection"), 0);
    hints->DisableOnboarding("FirstRopeConnection");
    EXPECT_EQ(Stored("FirstRopeConnection"), 1);
}

// The step is done before its hint came up (the drive starts within the drive hint's
// delay): the hint must not appear afterwards and stay up over the road.
TEST_F(HintsTest, ADismissalDuringTheDelayCancelsThePendingShow) {
    // The same image is in both lists: the first takes its touches away for the hint, the second
    // gives them back on dismissal.
    Entry("FirstNext").onEnableImages = {widget->GetComponent<engine::Image>()};
    Entry("FirstNext").onDisableImages = {widget->GetComponent<engine::Image>()};
    hints->EnableOnBoarding("FirstNext", 0.5f);
    run->RunSeconds(0.2f);
    hints->DisableOnboarding("FirstNext");
    EXPECT_EQ(hints->PendingShows("FirstNext"), 0);
    // The show was due 0.3 s after the dismissal, so two seconds would bring up one that was not
    // cancelled.
    run->RunSeconds(2);
    EXPECT_FALSE(Up("FirstNext")) << "the cancelled hint came up after all";
    EXPECT_EQ(Stored("FirstNext"), 0) << "a hint never seen is shown again next time";
    EXPECT_TRUE(widget->GetComponent<engine::Image>()->raycastTarget);
    EXPECT_TRUE(widget->IsEnabled()) << "the widget stayed untouchable";

    hints->EnableOnBoarding("FirstNext", 0.5f);
    run->RunSeconds(0.6f);
    EXPECT_TRUE(Up("FirstNext")) << "the next request shows it as usual";
}

// The shows are due at 0.5 s and 0.8 s. At 0.6 s the first is up and one is pending; the dismissal
// then has to take down the one and cancel the other.
TEST_F(HintsTest, ASecondRequestDuringTheDelayStartsASecondShowAndTheDismissalStopsBoth) {
    hints->EnableOnBoarding("SecondRopeConnection", 0.5f);
    run->RunSeconds(0.3f);
    hints->EnableOnBoarding("SecondRopeConnection", 0.5f);
    EXPECT_EQ(hints->PendingShows("SecondRopeConnection"), 2);
    run->RunSeconds(0.3f);  // the first delay is over, the second is not
    ASSERT_TRUE(Up("SecondRopeConnection"));
    EXPECT_EQ(hints->PendingShows("SecondRopeConnection"), 1);

    hints->DisableOnboarding("SecondRopeConnection");
    EXPECT_EQ(Stored("SecondRopeConnection"), 1);
    run->RunSeconds(1);
    EXPECT_FALSE(Up("SecondRopeConnection")) << "the second show brought a done hint back";
}

TEST_F(HintsTest, AnUntouchableWidgetRefusesTapsWhileItsHintIsUpAndTakesThemAfter) {
    engine::Image* image = widget->GetComponent<engine::Image>();
    Entry("ClickOnChangeCamera").onEnableImages = {image};
    Entry("ClickOnChangeCamera").onDisableImages = {image};
    // A tap before the hint proves that the button works, so a count that stays at 1 later is the
    // hint's doing.
    TapWidget();
    ASSERT_EQ(widgetClicks, 1) << "the test button does not take a tap to begin with";

    hints->EnableOnBoarding("ClickOnChangeCamera", 0);
    run->Step();
    ASSERT_TRUE(Up("ClickOnChangeCamera"));
    TapWidget();
    EXPECT_EQ(widgetClicks, 1) << "the untouchable widget took a tap";
    EXPECT_FALSE(image->raycastTarget);
    // Only the image is listed in the entry, yet the button on the same object is switched off
    // with it.
    EXPECT_FALSE(widget->IsEnabled());

    hints->DisableOnboarding("ClickOnChangeCamera");
    TapWidget();
    EXPECT_EQ(widgetClicks, 2) << "the widget stayed untouchable after the dismissal";
    EXPECT_EQ(hints->Temp(), nullptr) << "an entry that gave images back is let go";
}

TEST_F(HintsTest, AnImageGoneFromTheSceneIsSaidAndTheOthersStillChange) {
    engine::GameObject* extra = run->CreateGameObject("Gone", widget->transform->Parent());
    engine::Image* gone = extra->AddComponent<engine::Image>();
    engine::Image* image = widget->GetComponent<engine::Image>();
    // The lost image stands first, so stopping at it would leave the widget's image, at index 1,
    // unchanged.
    Entry("TapToStart").onEnableImages = {gone, image};
    run->Destroy(extra);
    // The step lets the destruction finish before the hint is asked for.
    run->Step();
    engine::LogCapture log;
    hints->EnableOnBoarding("TapToStart", 0);
    EXPECT_TRUE(log.ContainsError("image 0 of the hint \"TapToStart\" is gone"))
        << log.lines.size();
    EXPECT_FALSE(image->raycastTarget);
}

}  // namespace
