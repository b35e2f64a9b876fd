// mission_01 played as a finger plays it: the tap to start, Pick and Drop on the crane's
// console, the rope ends dragged onto the crate's anchors, the drive button, and the pedal
// and steering buttons to the finish, or into what ends the drive early.
#include <gtest/gtest.h>

#include <string>

#include "game/crane/crane_parts_controller.h"
#include "tests/game/flow/mission_fixture.h"

namespace {

using missiontest::MissionTest;

TEST_F(MissionTest, PlayedFromTheTapToTheFinish) {
    ASSERT_TRUE(LoadAlone());
    engine.RunSeconds(1);
    ASSERT_TRUE(player.Tap(Hud(missiontest::kTapToStart)));
    EXPECT_TRUE(level->gameStarted);
    game::CraneHook* hook = crane->craneHook.Get();
    ASSERT_TRUE(player.RunUntil([&] { return hook->GetDetectedPickable() != nullptr; }, 30,
                                "the hook over the cargo"));
    engine.RunSeconds(1.5f);
    ASSERT_TRUE(player.Tap(missiontest::kPickButton));
    ASSERT_TRUE(player.RunUntil([&] { return hook->GetDetectedDropArea() != nullptr; }, 30,
                                "the hook over the drop area"));
    engine.RunSeconds(0.5f);
    ASSERT_TRUE(player.Tap(missiontest::kDropButton));
    ASSERT_TRUE(player.RunUntil([&] { return truck->myPickableObject.Get() == cargo; }, 15,
                                "the cargo on the truck"));
    EXPECT_FALSE(RigShown());
    EXPECT_EQ(log.Count("->Design: StartRopePart_LevelNo1"), 1);

    // The drive button comes with the fourth rope end, and not before.
    const std::string drive = Hud(missiontest::kDriveButton);
    engine.RunSeconds(2);
    for (const std::string& end : missiontest::kLeftEnds) {
        ASSERT_TRUE(TieDown(end));
        EXPECT_FALSE(Shown(drive));
    }
    EXPECT_TRUE(Shown(Hud(missiontest::kChangeSideButton)));
    ASSERT_TRUE(player.Tap(Hud(missiontest::kChangeSideButton)));
    engine.RunSeconds(2);
    ASSERT_TRUE(TieDown(missiontest::kRightEnds[0]));
    EXPECT_FALSE(Shown(drive));
    ASSERT_TRUE(TieDown(missiontest::kRightEnds[1]));
    EXPECT_EQ(level->currrentHookCount, 4);
    EXPECT_TRUE(Shown(drive));

    ASSERT_TRUE(player.Tap(drive));
    EXPECT_EQ(level->currentVehicle.Get(), truck);
    const std::string marker = "ClassicLevel/MarkerCanvas/FinishMarker";
    EXPECT_TRUE(Shown(marker)) << "the finish's marker leads the drive";
    Drive(missiontest::CleanLine, 30);
    ASSERT_TRUE(level->HasEnded()) << "the truck reached the finish";
    EXPECT_FALSE(Shown(marker));
    EXPECT_TRUE(Shown("ClassicLevel/CompleteVFX"));
    EXPECT_EQ(CountOf("level_1_complete"), 1);
    EXPECT_EQ(CountOf("level_1_fail"), 0);
    EXPECT_EQ(truck->GetStars(), 3) << "a clean line touches nothing";
    EXPECT_EQ(log.Count("->Design: StartDrivePart_LevelNo1"), 1);

    // The truck stays in the finish, which goes on seeing it: nothing is counted twice.
    engine.RunSeconds(3);
    EXPECT_EQ(CountOf("level_1_complete"), 1);
    EXPECT_EQ(prefs.GetInt("MainLevel", 0), 1);
    EXPECT_FALSE(level->gameStarted);
}

// Ways the drive ends early, each once with its own outcome.
struct Crash {
    const char* name;
    float (*line)(float z);
    bool ram;  // back off on the brake and drive into it again, until the level ends
    int completes, fails;
};

// Past the barrier on the right, then hard left at the worker before the finish.
float IntoTheWorker(float z) {
    return z < 36 ? 0.0f : z < 48 ? 3.0f : -5.5f;
}
// Between the cones, then at the barrier's middle.
float IntoTheBarrier(float z) {
    return z < 28 ? 0.0f : -4.5f;
}

class MissionCrash : public MissionTest, public ::testing::WithParamInterface<Crash> {};

TEST_P(MissionCrash, EndsTheLevelOnce) {
    const Crash& c = GetParam();
    ASSERT_TRUE(LoadAlone());
    ASSERT_TRUE(PlayToTheDrive());
    Drive(c.line, c.ram ? 8 : 30);
    for (int run = 0; c.ram && run < 30 && !level->HasEnded(); ++run) {
        ASSERT_TRUE(player.Hold(Hud(missiontest::kBrakePedal), 2.5f));  // backs off
        // Long enough to stop the reversing truck and reach the barrier again.
        Drive(c.line, 4);
    }
    ASSERT_TRUE(level->HasEnded());
    engine.RunSeconds(3);
    EXPECT_EQ(CountOf("level_1_complete"), c.completes);
    EXPECT_EQ(CountOf("level_1_fail"), c.fails);
    EXPECT_EQ(prefs.GetInt("MainLevel", 0), c.completes);
    EXPECT_FALSE(level->gameStarted);
    if (c.ram) {
        // The blast lets the crate go and throws it up, after the level has failed; against
        // the barrier the truck stands still, so it falls back onto the bed, loose, and
        // wherever it lands fails nothing more.
        ASSERT_TRUE(cargo->myObject);
        EXPECT_EQ(cargo->myObject->transform->Parent(), nullptr) << "the blast let the crate go";
    }
    EXPECT_FALSE(log.ContainsError("LevelFail"));
}

INSTANTIATE_TEST_SUITE_P(Cases, MissionCrash,
                         ::testing::Values(Crash{"IntoTheWorker", IntoTheWorker, false, 0, 1},
                                           // Ten hits of 10 blast the truck.
                                           Crash{"RammingTheBarrier", IntoTheBarrier, true, 0, 1}),
                         [](const ::testing::TestParamInfo<Crash>& info) {
                             return std::string(info.param.name);
                         });

// A worker who has stepped onto the finish's entry line: the truck hits the worker and enters
// the finish at the same moment, and the level still ends once, with one outcome.
TEST_F(MissionTest, AFinishAndAFailureTogetherEndTheLevelOnce) {
    ASSERT_TRUE(LoadAlone());
    engine::GameObject* worker = engine.Find("Obstacles/Worker");
    ASSERT_NE(worker, nullptr);
    worker->transform->SetPosition(glm::vec3(0, 0, 75.0f));
    ASSERT_TRUE(PlayToTheDrive());
    Drive(missiontest::CleanLine, 30);
    ASSERT_TRUE(level->HasEnded());
    engine.RunSeconds(3);
    EXPECT_TRUE(Shown("FinishArea/ReachedLabel")) << "the finish saw the truck";
    EXPECT_GT(truck->GetDamage(), 0) << "the worker was hit";
    const int completes = CountOf("level_1_complete"), fails = CountOf("level_1_fail");
    EXPECT_EQ(completes + fails, 1);
    EXPECT_EQ(prefs.GetInt("MainLevel", 0), completes);
}

// Replaying the first mission after reaching the sixth: every level and phase event carries
// 6, the furthest mission reached plus one, as the reports have always counted.
TEST_F(MissionTest, AReplayReportsTheFurthestMissionPlusOne) {
    prefs.SetInt("firstTimeOpen", 1);
    prefs.SetInt("CurrentClassicMissionNo", 5);
    ASSERT_TRUE(LoadOnMainScene());
    ASSERT_TRUE(PlayToTheDrive());
    Drive(missiontest::CleanLine, 30);
    ASSERT_TRUE(level->HasEnded());
    EXPECT_EQ(CountOf("level_6_started"), 1);
    EXPECT_EQ(CountOf("level_6_complete"), 1);
    EXPECT_EQ(log.Count("->Design: StartRopePart_LevelNo6"), 1);
    EXPECT_EQ(log.Count("->Design: StartDrivePart_LevelNo6"), 1);
    EXPECT_EQ(CountOf("level_1_started") + CountOf("level_1_complete"), 0);
}

// A crate the arms cannot reach is said, naming the level, and the restart button is there
// to play it again.
TEST_F(MissionTest, ACargoOutOfTheArmsReachLeavesTheRestart) {
    ASSERT_TRUE(LoadAlone());
    // Set down far behind the crane, on the quay.
    cargo->transform->SetPosition(glm::vec3(-12.5f, 0, -16));
    engine.RunSeconds(1);
    ASSERT_TRUE(player.Tap(Hud(missiontest::kTapToStart)));
    game::CranePartsController* arms = crane->cranePartsController.Get();
    ASSERT_NE(arms, nullptr);
    ASSERT_TRUE(player.RunUntil([&] { return arms->IsOutOfReach(); }, 40, "the arms fully out"));
    EXPECT_TRUE(log.ContainsError("in scene 'mission_01'"));
    const std::string restart = Hud(missiontest::kRestartButton);
    ASSERT_TRUE(Shown(restart));
    const engine::Ref<game::GameController> first(level);
    ASSERT_TRUE(player.Tap(restart));
    ASSERT_TRUE(player.RunUntil([&] { return !first && game::GameController::instance; }, 5,
                                "mission_01 loaded again"));
    engine.RunSeconds(1);
    EXPECT_FALSE(game::GameController::instance->gameStarted) << "waiting for the tap again";
    EXPECT_TRUE(RigShown());
}

}  // namespace
