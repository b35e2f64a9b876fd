// How the crane moves: the extension covers the same distance per second at any frame rate
// (30 and 60 frames a second reach the crate within a frame of each other), sections stop
// exactly at their limits, the turn ends facing the target, and the tilt. The lever follows
// the joystick while held and springs back upright when let go.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/ui/virtual_joystick.h"
#include "game/crane/joystick_3d.h"
#include "tests/game/crane/crane_rig_fixture.h"

namespace {

using cranetest::CraneYardTest;

class CraneMotion : public CraneYardTest {
  public:
    // Seconds from the set-up for the pick until the Pick button is ready, at FPS frames a
    // second; and how far the sections had gone.
    float TimeToReady(float fps, float* extended) {
        if (!Load())
            return -1;
        CraneControlsOn();
        run->RunSeconds(0.5f);
        game::PickDropButton* pick = Button(cranetest::kPickButton);
        const float start = Now();
        SetForPick();
        if (!RunUntil([&] { return pick->isReady; }, 15, 1 / fps))
            return -1;
        *extended = arms->movingMiddleArm->LocalPosition().z + arms->movingArm->LocalPosition().z;
        return Now() - start;
    }
    // A fresh run of the game on the same assets.
    void Restart() {
        crane = nullptr;
        run.reset();
        engine::EngineSettings settings;
        settings.assetsDir = assets.Dir();
        run = std::make_unique<engine::Engine>(settings);
        run->prefs = &prefs;
        sdk.Install(*run);
        run->AddModule<engine::AudioModule>();
    }
};

TEST_F(CraneMotion, ThirtyAndSixtyFramesASecondReachTheCrateTogether) {
    float extended30 = 0, extended60 = 0;
    const float at30 = TimeToReady(30, &extended30);
    ASSERT_GT(at30, 0) << "never ready at 30 frames a second";
    Restart();
    const float at60 = TimeToReady(60, &extended60);
    ASSERT_GT(at60, 0) << "never ready at 60 frames a second";
    EXPECT_NEAR(at30, at60, 1.0f / 30);
    EXPECT_NEAR(extended30, extended60, 2.0f / 30) << "the same reach, a frame's step apart";
    // Both sections extend one metre a second each once the 2 s turn is done.
    EXPECT_NEAR(extended60, 2 * (at60 - game::CranePartsController::kTurnSeconds), 0.1f);
}

TEST_F(CraneMotion, SectionsStopExactlyAtTheirLimitsOnTheirTrack) {
    ASSERT_TRUE(Load());
    struct Case {
        const char* what;
        float direction;
        float seconds;
        float middle, moving;  // expected local z
    };
    const Case cases[] = {
        {"half a second out", 1, 0.5f, 0.5f, 0.5f},
        {"far out", 1, 10, arms->maxPosZ1, arms->maxPosZ},
        {"further out", 1, 1, arms->maxPosZ1, arms->maxPosZ},
        {"back in", -1, 10, arms->minPosZ1, arms->minPosZ},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        arms->direction = c.direction;
        // Off the track a little, as a tween or a bump might leave it.
        arms->movingArm->SetLocalPosition(arms->movingArm->LocalPosition() +
                                          glm::vec3(0.1f, -0.1f, 0));
        const int frames = static_cast<int>(std::lround(c.seconds * 60));
        for (int i = 0; i < frames; ++i)
            arms->ExtendArms(1.0f / 60);
        EXPECT_NEAR(arms->movingMiddleArm->LocalPosition().z, c.middle, 1e-4f);
        EXPECT_NEAR(arms->movingArm->LocalPosition().z, c.moving, 1e-4f);
        EXPECT_EQ(arms->movingArm->LocalPosition().x, 0);
        EXPECT_EQ(arms->movingArm->LocalPosition().y, 0);
    }
}

TEST_F(CraneMotion, TheCraneTiltsOnControlsAndTurnsToFaceTheCrate) {
    ASSERT_TRUE(Load());
    CraneControlsOn();
    run->RunSeconds(0.6f);
    EXPECT_NEAR(
        std::remainder(arms->xRotateArm->LocalEulerAngles().x - arms->targetRotateX, 360.0f), 0,
        0.05f);
    SetForPick();
    run->RunSeconds(game::CranePartsController::kTurnSeconds + 0.05f);
    glm::vec3 toCrate = cargo->transform->Position() - arms->mainArm->Position();
    toCrate.y = 0;
    glm::vec3 facing = arms->mainArm->Forward();
    facing.y = 0;
    EXPECT_GT(glm::dot(glm::normalize(toCrate), glm::normalize(facing)), 0.9999f);
}

TEST_F(CraneMotion, TheLeverLeansWithTheJoystickWhileHeldAndSpringsBack) {
    ASSERT_TRUE(Load());
    CraneControlsOn();
    game::Joystick3D* lever = cockpit->lever.Get();
    ASSERT_NE(lever, nullptr);
    engine::VirtualJoystick* stick = lever->joystick.Get();
    ASSERT_NE(stick, nullptr);
    cockpit->canvasJoystick2D->SetActive(true);
    run->Step();
    cqtest::Player player(*run);
    glm::vec2 centre;
    ASSERT_TRUE(player.ScreenPointOf("CraneRig/CraneCanvas/Joystick2D", &centre));
    run->input.QueuePointerDown(0, centre);
    run->Step();
    run->input.QueuePointerMove(0, centre + glm::vec2(0, 400));
    run->RunSeconds(0.5f);
    EXPECT_TRUE(lever->press);
    EXPECT_GT(stick->Vertical(), 0.5f);
    EXPECT_NEAR(lever->currentXRotation, stick->Vertical() * lever->maxRotationAngle, 0.5f);
    EXPECT_NEAR(lever->transform->LocalEulerAngles().x, lever->currentXRotation, 0.05f);
    const float leaned = lever->currentXRotation;
    run->input.QueuePointerUp(0, centre + glm::vec2(0, 400));
    run->RunSeconds(0.6f);
    EXPECT_FALSE(lever->press);
    EXPECT_LT(glm::length(lever->transform->LocalEulerAngles()), 0.05f) << "upright again";
    EXPECT_EQ(lever->currentXRotation, leaned) << "the next touch starts from the last tilt";
}

}  // namespace

// A crate farther out than the fully extended arms: the crane stays at full reach, says once
// which scene's crane cannot reach it, and never offers the pick.
TEST_F(CraneMotion, ACrateBeyondReachIsSaidOnceNamingTheScene) {
    cranetest::YardLayout yard;
    yard.crate = {-30, 0, 1.8f};
    ASSERT_TRUE(Load(yard));
    engine::LogCapture log;
    CraneControlsOn();
    SetForPick();
    RunUntil([] { return false; }, 20);
    EXPECT_TRUE(arms->IsOutOfReach());
    EXPECT_EQ(log.Count("both arm sections are fully out"), 1);
    EXPECT_TRUE(log.ContainsError("in scene '")) << "the scene is named";
    EXPECT_FALSE(cockpit->pickButton->isReady);
    EXPECT_NEAR(arms->movingArm->LocalPosition().z, arms->maxPosZ, 1e-4f);
}

// Within reach nothing is said.
TEST_F(CraneMotion, ACrateWithinReachIsNotReportedOutOfReach) {
    ASSERT_TRUE(Load());
    engine::LogCapture log;
    CraneControlsOn();
    SetForPick();
    ASSERT_TRUE(RunUntil([&] { return cockpit->pickButton->isReady; }, 20));
    EXPECT_FALSE(arms->IsOutOfReach());
    EXPECT_EQ(log.Count("both arm sections are fully out"), 0);
}
