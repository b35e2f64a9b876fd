// The crane's hints on the crane test ground with the game's hint canvas: the hook finding
// the cargo brings up "press Pick", the player's press on the cockpit's Pick button (through
// the hint, which must not be in the way) takes it down for good; the same for Drop.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/data/scene_builder.h"
#include "engine/platform/sdk/test_sdk.h"
#include "engine/prefs/player_prefs.h"
#include "game/crane/crane_components_controller.h"
#include "game/crane/crane_hook.h"
#include "game/crane/crane_script.h"
#include "game/crane/pick_drop_button.h"
#include "game/flow/game_start.h"
#include "game/modes/on_boarding_controller.h"
#include "support/player.h"
#include "tests/game/modes/hints_fixture.h"
#include "tests/game/shipped_game_fixture.h"

namespace {

// Every test starts with crane_test loaded alone and a hint canvas built on top of it. The two raw
// pointers lead into that scene, so they are good only while it stays loaded.
class CraneHints : public gametest::ShippedGameTest {
  public:
    game::CraneScript* crane = nullptr;
    game::OnBoardingController* hints = nullptr;

    void SetUp() override {
        ShippedGameTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so without this
        // check the lines below would go on with a game that did not start.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(LoadSceneAlone("crane_test"));
        engine::GameObject* canvas =
            engine::SceneBuilder::InstantiatePrefab(engine, "ui/onboarding_hints");
        ASSERT_NE(canvas, nullptr);
        hints = game::OnBoardingController::instance.Get();
        // The controller callers reach must be the one on the canvas just built. With another one
        // in the scene, the checks would watch hints the crane never asks for.
        ASSERT_EQ(hints, canvas->GetComponent<game::OnBoardingController>());
        crane = engine.FindObjectOfType<game::CraneScript>();
        ASSERT_NE(crane, nullptr);
        engine.RunSeconds(0.5f);
    }

    // IsOnBoardingActive takes a list and is true when one of its names is up, so a list of one
    // asks about just that hint.
    bool Up(const std::string& name) { return hints->IsOnBoardingActive({name}); }
    // A missing button gives an empty path here instead of a null dereference.
    static std::string PathOf(const engine::Component* component) {
        return component != nullptr ? component->gameObject->Path() : "";
    }
};

TEST_F(CraneHints, TheHookFindingTheCargoAsksForPickAndThePressTakesTheHintDownForGood) {
    EXPECT_FALSE(Up("FirstPickCrane"));
    ASSERT_TRUE(player.Tap("TestCanvas/StartButton"));
    ASSERT_TRUE(player.RunUntil([&] { return crane->craneHook->GetDetectedPickable() != nullptr; },
                                30, "the hook over the container"));
    // The wait ends as soon as the hook reports the cargo; the request and the overlay get two
    // more frames before the check.
    engine.Step(2);
    EXPECT_TRUE(Up("FirstPickCrane")) << "the hook found the cargo and no hint came up";
    engine.RunSeconds(1.5f);  // the camera settles on the cockpit
    game::CraneComponentsController* cockpit = game::CraneComponentsController::instance.Get();
    ASSERT_NE(cockpit, nullptr);
    hintstest::ExpectPointerAbove(engine, player, "FirstPickCrane",
                                  PathOf(cockpit->pickButton.Get()));
    ASSERT_TRUE(player.Tap(PathOf(cockpit->pickButton.Get())));
    // Checked before the hint, so a press caught by the overlay is told apart from a hint that
    // fails to go down.
    ASSERT_TRUE(crane->isPicked) << "the press did not reach the Pick button";
    EXPECT_FALSE(Up("FirstPickCrane"));
    EXPECT_TRUE(hints->IsOnBoardingComplete("FirstPickCrane"));

    ASSERT_TRUE(player.RunUntil([&] { return crane->craneHook->GetDetectedDropArea() != nullptr; },
                                30, "the hook over the drop area"));
    // The same two frames as for Pick, now for the drop area.
    engine.Step(2);
    EXPECT_TRUE(Up("SecondPickCrane"));
    EXPECT_FALSE(Up("FirstPickCrane")) << "the done Pick hint came back over the truck";
    hintstest::ExpectPointerAbove(engine, player, "SecondPickCrane",
                                  PathOf(cockpit->dropButton.Get()));
    ASSERT_TRUE(player.Tap(PathOf(cockpit->dropButton.Get())));
    ASSERT_TRUE(crane->isDropped);
    EXPECT_FALSE(Up("SecondPickCrane"));
    EXPECT_TRUE(hints->IsOnBoardingComplete("SecondPickCrane"));
}

}  // namespace
