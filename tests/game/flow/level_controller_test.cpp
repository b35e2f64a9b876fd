// The level controller on the crane test ground's pieces (crane rig, container, truck 3,
// finish): play starts on StartLevel (the HUD's tap-to-start calls it), the crane's pick and
// drop lead into securing through the controller, the rope count reaches it, and a level
// ends once, with one outcome, reported to analytics with the level number.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/sdk/test_sdk.h"
#include "engine/prefs/player_prefs.h"
#include "game/crane/crane_components_controller.h"
#include "game/crane/crane_hook.h"
#include "game/crane/crane_script.h"
#include "game/crane/pick_drop_button.h"
#include "game/crane/pickable_object.h"
#include "game/data/game_data_manager.h"
#include "game/economy/ui_level_fail.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_start.h"
#include "game/truck/truck_script.h"
#include "kit/utils/kite_services.h"
#include "support/player.h"
#include "tests/game/shipped_game_fixture.h"

namespace {

class LevelController : public gametest::ShippedGameTest {
  public:
    game::GameController* level = nullptr;
    game::TruckScript* truck = nullptr;
    game::CraneScript* crane = nullptr;

    void SetUp() override {
        ShippedGameTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(LoadSceneAlone("crane_test"));
        engine::Scene* scene = engine.scenes.GetSceneByName("crane_test");
        ASSERT_NE(scene, nullptr);
        crane = engine.FindObjectOfType<game::CraneScript>();
        truck = engine.FindObjectOfType<game::TruckScript>();
        ASSERT_NE(crane, nullptr);
        ASSERT_NE(truck, nullptr);
        engine::GameObject* object = engine.CreateGameObject("GameController", *scene);
        level = object->AddComponent<game::GameController>();
        level->crane = crane;
        level->parkTriggerPoint = engine.Find("FinishArea");
        game::UILevelFail::OverloadedFail = false;
    }

    int CountOf(const std::string& event) {
        const std::vector<std::string> events = sdk.Events("game_analytics");
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }
};

TEST_F(LevelController, WaitsForTheTapThenTheCraneLoadsTheTruckIntoSecuring) {
    engine.RunSeconds(1);
    EXPECT_FALSE(level->gameStarted) << "without the main scene play waits for the tap";
    EXPECT_EQ(CountOf("level_1_started"), 1);

    level->StartLevel();
    EXPECT_TRUE(level->gameStarted);
    EXPECT_EQ(level->truck.Get(), truck);
    ASSERT_TRUE(truck->GetRigidBody() != nullptr);
    EXPECT_TRUE(truck->GetRigidBody()->isKinematic) << "the truck waits for its load";
    EXPECT_TRUE(crane->GetRigidBody()->isKinematic) << "the crane stands on its post";

    game::CraneComponentsController* cockpit = game::CraneComponentsController::instance.Get();
    ASSERT_NE(cockpit, nullptr);
    ASSERT_TRUE(player.RunUntil([&] { return crane->craneHook->GetDetectedPickable() != nullptr; },
                                30, "the hook over the container"));
    engine.RunSeconds(1.5f);  // the crane camera's blend
    ASSERT_TRUE(player.Tap(cockpit->pickButton->gameObject->Path()));
    // The pick's end runs the controller's completion: the drop button, the turn to the truck.
    ASSERT_TRUE(player.RunUntil([&] { return crane->craneHook->GetDetectedDropArea() != nullptr; },
                                30, "the hook over the drop area"));
    EXPECT_TRUE(cockpit->dropButton->gameObject->ActiveInHierarchy());
    engine::LogCapture log;
    ASSERT_TRUE(player.Tap(cockpit->dropButton->gameObject->Path()));
    ASSERT_TRUE(
        player.RunUntil([&] { return truck->myPickableObject.Get() != nullptr; }, 10, "securing"));

    EXPECT_FALSE(engine.Find("CraneRig")) << "the rig goes once the cargo is down";
    EXPECT_EQ(log.Count("->Design: StartRopePart_LevelNo1"), 1);
    const int ropes = static_cast<int>(truck->allRopeHooks.size());
    EXPECT_GT(ropes, 0);
    EXPECT_EQ(level->hooksTarget, ropes);
    EXPECT_EQ(level->currrentHookCount, 0);
}

// Each tied rope end makes the truck recount through the controller.
TEST_F(LevelController, TheRopeCountReachesTheController) {
    level->StartLevel();
    auto* cargo = engine.FindObjectOfType<game::PickableObject>();
    ASSERT_NE(cargo, nullptr);
    cargo->StartRopeModuleDirect();
    truck->EnableTruckSecuringPart(cargo);
    const int target = static_cast<int>(truck->allRopeHooks.size());
    ASSERT_GE(target, 2);
    EXPECT_EQ(level->hooksTarget, target);
    for (int tied = 1; tied <= 2; ++tied) {
        truck->allRopeHooks[static_cast<size_t>(tied - 1)]->isAttached = true;
        level->EnableCameraRotation();
        EXPECT_EQ(level->currrentHookCount, tied);
    }
}

// A level ends once: whichever of the finish and the failure begins first decides it.
struct Ending {
    const char* name;
    bool overload;
    bool failFirst;
    int completes, fails;
};

class LevelEnding : public LevelController, public ::testing::WithParamInterface<Ending> {};

TEST_P(LevelEnding, ALevelEndsOnceWithOneOutcome) {
    const Ending& c = GetParam();
    level->StartLevel();
    game::UILevelFail::OverloadedFail = c.overload;
    if (c.failFirst)
        level->LevelFailed();
    else
        level->LevelComplete();
    engine.RunSeconds(0.5f);  // inside the overload wait, where play is still on
    level->LevelComplete();
    level->LevelFailed();
    engine.RunSeconds(3);
    EXPECT_EQ(CountOf("level_1_complete"), c.completes);
    EXPECT_EQ(CountOf("level_1_fail"), c.fails);
    EXPECT_FALSE(level->gameStarted);
    EXPECT_TRUE(level->HasEnded());
    EXPECT_EQ(prefs.GetInt("MainLevel", 0), c.completes);
    game::UILevelFail::OverloadedFail = false;
}

INSTANTIATE_TEST_SUITE_P(Cases, LevelEnding,
                         ::testing::Values(Ending{"FinishThenFailure", false, false, 1, 0},
                                           Ending{"FailureThenFinish", false, true, 0, 1},
                                           Ending{"FinishDuringTheOverloadWait", true, true, 0, 1}),
                         [](const ::testing::TestParamInfo<Ending>& info) {
                             return std::string(info.param.name);
                         });

// Requests before play has started change nothing.
TEST_F(LevelController, NothingEndsBeforePlayStarts) {
    level->LevelComplete();
    level->LevelFailed();
    engine.RunSeconds(2);
    EXPECT_EQ(CountOf("level_1_complete"), 0);
    EXPECT_EQ(CountOf("level_1_fail"), 0);
    EXPECT_FALSE(level->HasEnded());
}

// The level number is the furthest mission reached plus one, also when an earlier mission is
// replayed.
TEST_F(LevelController, EventsCarryTheFurthestMissionPlusOne) {
    prefs.SetInt("CurrentClassicMissionNo", 5);
    EXPECT_EQ(game::GameController::LevelNumber(), 6);
    EXPECT_EQ(game::PhaseEvent("StartDrivePart", 6), "StartDrivePart_LevelNo6");
    level->StartLevel();
    level->LevelFailed();
    EXPECT_EQ(CountOf("level_6_fail"), 1);
}

}  // namespace
