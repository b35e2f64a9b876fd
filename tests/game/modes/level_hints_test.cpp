// The hints of mission_01 as its steps come: "press Pick" when the hook finds the cargo and
// gone with the press, the arm hint once the load is up, "press Drop" over the truck, the
// rope hint half a second into securing, and the race hint half a second into the drive.
// Play starts with a tap on the HUD's tap-to-start; the crane is worked through the pointer
// input on its cockpit buttons; the drive is handed over as the HUD's drive button does.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/platform/sdk/test_sdk.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/crane/crane_components_controller.h"
#include "game/crane/crane_hook.h"
#include "game/crane/crane_script.h"
#include "game/crane/pick_drop_button.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_start.h"
#include "game/modes/on_boarding_controller.h"
#include "kit/utils/kite_services.h"
#include "support/player.h"
#include "tests/game/modes/hints_fixture.h"
#include "tests/game/shipped_game_fixture.h"

namespace {

class LevelHints : public gametest::ShippedGameTest {
  public:
    game::GameController* level = nullptr;
    game::CraneScript* crane = nullptr;
    game::OnBoardingController* hints = nullptr;

    void SetUp() override {
        ShippedGameTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(LoadSceneAlone("mission_01"));
        level = game::GameController::instance.Get();
        crane = engine.FindObjectOfType<game::CraneScript>();
        hints = game::OnBoardingController::instance.Get();
        ASSERT_NE(level, nullptr);
        ASSERT_NE(crane, nullptr);
        ASSERT_NE(hints, nullptr) << "mission_01 has no hints";
        engine.RunSeconds(0.5f);
    }

    bool Up(const std::string& name) { return hints->IsOnBoardingActive({name}); }
    bool Done(const std::string& name) { return hints->IsOnBoardingComplete(name); }
    std::string Button(bool pick) {
        game::CraneComponentsController* cockpit = game::CraneComponentsController::instance.Get();
        if (cockpit == nullptr)
            return "";
        game::PickDropButton* button = pick ? cockpit->pickButton.Get() : cockpit->dropButton.Get();
        return button != nullptr ? button->gameObject->Path() : "";
    }
};

TEST_F(LevelHints, EachCraneAndDriveStepBringsItsHintAndThePlayersActionTakesItDown) {
    ASSERT_TRUE(player.Tap("ClassicLevel/GameplayHUD/TapToStart"));
    ASSERT_TRUE(level->gameStarted);
    ASSERT_TRUE(
        player.RunUntil([&] { return Up("FirstPickCrane"); }, 30, "the Pick hint over the cargo"));
    engine.RunSeconds(1.5f);  // the camera settles on the cockpit
    // The crane's scheme button is kept from the finger meanwhile, and given back after.
    engine::GameObject* schemeButton = engine.Find("ClassicLevel/CraneRig/CraneCanvas/CraneButton");
    ASSERT_NE(schemeButton, nullptr);
    EXPECT_FALSE(schemeButton->GetComponent<engine::Image>()->raycastTarget);
    EXPECT_FALSE(schemeButton->GetComponent<engine::Button>()->IsEnabled());
    hintstest::ExpectPointerAbove(engine, player, "FirstPickCrane", Button(true));
    ASSERT_TRUE(player.Tap(Button(true)));
    EXPECT_FALSE(Up("FirstPickCrane"));
    EXPECT_TRUE(Done("FirstPickCrane"));
    EXPECT_TRUE(schemeButton->GetComponent<engine::Image>()->raycastTarget);
    EXPECT_TRUE(schemeButton->GetComponent<engine::Button>()->IsEnabled());

    ASSERT_TRUE(player.RunUntil([&] { return Up("SecondControllerCraneArm"); }, 30,
                                "the arm hint once the load is up"));
    ASSERT_TRUE(
        player.RunUntil([&] { return Up("SecondPickCrane"); }, 30, "the Drop hint over the truck"));
    EXPECT_FALSE(Up("SecondControllerCraneArm")) << "two hints up at once";
    EXPECT_FALSE(Done("SecondControllerCraneArm")) << "pushed aside is not done";
    engine.RunSeconds(1.5f);
    hintstest::ExpectPointerAbove(engine, player, "SecondPickCrane", Button(false));
    ASSERT_TRUE(player.Tap(Button(false)));
    EXPECT_TRUE(Done("SecondPickCrane"));

    ASSERT_TRUE(player.RunUntil([&] { return hints->PendingShows("FirstRopeConnection") > 0; }, 30,
                                "securing asking for the rope hint"));
    EXPECT_FALSE(Up("FirstRopeConnection")) << "the rope hint did not wait";
    engine.RunSeconds(0.6f);
    EXPECT_TRUE(Up("FirstRopeConnection"));

    level->StartTruckDrive();
    EXPECT_EQ(hints->PendingShows("FirstRace"), 1);
    engine.RunSeconds(0.6f);
    EXPECT_TRUE(Up("FirstRace"));
    EXPECT_FALSE(Up("FirstRopeConnection"));
}

// Each hint over a HUD widget points at it: the pointer's tip just above the widget's top,
// over its middle, on the level's own HUD.
TEST_F(LevelHints, TheHudHintsPointAtTheirWidgets) {
    struct Case {
        const char* hint;
        const char* widget;
    };
    const Case cases[] = {{"ClickOnChangeCamera", "ChangeSideButton"},
                          {"FirstNext", "DriveButton"},
                          {"TapToStart", "TapToStart"},
                          {"FirstRace", "DriveCanvas/DriveControls/Gas"}};
    engine::GameObject* hud = engine.Find("ClassicLevel/GameplayHUD");
    ASSERT_NE(hud, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hint);
        engine::Transform* found = hud->transform->Find(c.widget);  // also when hidden
        ASSERT_NE(found, nullptr) << c.widget;
        engine::GameObject* widget = found->gameObject;
        for (engine::Transform* up = widget->transform; up != nullptr; up = up->Parent())
            up->gameObject->SetActive(true);
        hints->EnableOnBoarding(c.hint, 0);
        engine.Step(2);
        ASSERT_TRUE(Up(c.hint));
        engine::GameObject* pointer =
            engine.Find(std::string("ClassicLevel/OnBoardingCanvas/") + c.hint + "/Pointer");
        ASSERT_NE(pointer, nullptr);
        const engine::UiRect tip = pointer->GetComponent<engine::RectTransform>()->ScreenRect();
        const engine::UiRect target = widget->GetComponent<engine::RectTransform>()->ScreenRect();
        EXPECT_NEAR(tip.Center().x, target.Center().x, 60);
        EXPECT_GE(tip.y, target.y + target.height - 10) << "the pointer covers the widget";
        EXPECT_LE(tip.y, target.y + target.height + 80) << "the pointer stands far above it";
    }
}

}  // namespace
