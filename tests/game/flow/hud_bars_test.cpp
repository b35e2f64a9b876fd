// The driving HUD's bars and wheel: the health bar's tween as hits come (the truck reports
// its damage in percent), the heart that beats once, the distance bar from the start to the
// finish, and the steering-wheel picture turned by the driving buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/tween/tween_animation.h"
#include "game/truck/extension_methods.h"
#include "support/allocation/allocation_counter.h"
#include "tests/game/flow/hud_fixture.h"

namespace {

using hudtest::HudTest;

struct Hits {
    const char* name;
    float first, second;  // damage in percent after each hit
    float gap;            // s between the hits
    bool heartBeats;
};

class HealthBar : public HudTest, public ::testing::WithParamInterface<Hits> {};

// The second hit kills the first hit's tween and animates on from where the bar is; the bar
// always ends at 1 - damage / 100, and the heart beats at the first end at half or below.
TEST_P(HealthBar, EndsAtTheLastDamageAndTheHeartBeatsAtHalf) {
    const Hits& c = GetParam();
    Load();
    engine::TweenAnimation* heart = hud->heartIcon.Get();
    ASSERT_NE(heart, nullptr);
    hud->EnableHealthBar(false);
    hud->UpdateHealthBar(c.first);
    run->RunSeconds(c.gap);
    const float between = HealthFill();
    EXPECT_LT(between, 1);
    hud->UpdateHealthBar(c.second);
    EXPECT_FLOAT_EQ(HealthFill(), between) << "the second tween starts where the bar is";
    run->RunSeconds(0.2f);
    EXPECT_LE(HealthFill(), between) << "no jump back towards the first target";
    run->RunSeconds(0.3f);
    EXPECT_NEAR(HealthFill(), 1 - c.second / 100, 1e-4f);
    EXPECT_EQ(heart->IsPlaying(), c.heartBeats);
    EXPECT_EQ(hud->heartIcon.Get() == nullptr, c.heartBeats) << "the heart is kept for once";
}

INSTANTIATE_TEST_SUITE_P(Cases, HealthBar,
                         ::testing::Values(Hits{"TwoQuickHitsPastHalf", 30, 60, 0.1f, true},
                                           Hits{"TwoQuickHitsAboveHalf", 10, 40, 0.1f, false},
                                           Hits{"ExactlyHalf", 20, 50, 0.5f, true},
                                           Hits{"BackAboveHalfBeforeTheEnd", 60, 30, 0.1f, false}),
                         [](const ::testing::TestParamInfo<Hits>& info) {
                             return std::string(info.param.name);
                         });

// The heart beats once per scene: a later hit that ends below half leaves it still.
TEST_F(HudTest, TheHeartBeatsOnlyOnce) {
    Load();
    engine::TweenAnimation* heart = hud->heartIcon.Get();
    ASSERT_NE(heart, nullptr);
    hud->UpdateHealthBar(60);
    run->RunSeconds(0.5f);
    ASSERT_TRUE(heart->IsPlaying());
    run->RunSeconds(2);
    ASSERT_FALSE(heart->IsPlaying());
    hud->UpdateHealthBar(80);
    run->RunSeconds(0.5f);
    EXPECT_NEAR(HealthFill(), 0.2f, 1e-4f);
    EXPECT_FALSE(heart->IsPlaying());
}

TEST(DistanceProgress, IsTheShareDrivenClampedAndSoundWithNothingToDrive) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float dis, total, shown;
    } cases[] = {{100, 100, 0}, {25, 100, 0.75f}, {0, 100, 1},   {150, 100, 0}, {-1, 100, 1},
                 {0, 0, 1},     {5, 0, 0},        {nan, 100, 0}, {10, nan, 0},  {0, -3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dis << " of " << c.total);
        const float shown = game::DistanceProgress(c.dis, c.total);
        EXPECT_FALSE(std::isnan(shown));
        EXPECT_FLOAT_EQ(shown, c.shown);
    }
}

// From 0 as the drive starts to 1 at the finish; driving away from it shows 0, not less.
TEST_F(HudTest, TheDistanceBarRunsFromTheStartToTheFinish) {
    Load();
    SecureAndDrive();
    EXPECT_NEAR(DistanceShown(), 0, 0.01f);
    engine::Transform* finish = level->parkTriggerPoint->transform;
    const glm::vec3 start = truck->transform->Position();
    const glm::vec3 ahead = finish->Position();
    finish->SetPosition(start + (ahead - start) * 0.5f);
    run->Step();
    EXPECT_NEAR(DistanceShown(), 0.5f, 0.02f) << "half the way left";
    finish->SetPosition(start + (ahead - start) * 3.0f);
    run->Step();
    EXPECT_FLOAT_EQ(DistanceShown(), 0) << "further than at the start";
    finish->SetPosition(truck->transform->Position());
    run->Step();
    EXPECT_NEAR(DistanceShown(), 1, 0.01f) << "at the finish";
}

// A drive that starts at the finish has no distance to cover: the bar shows a value of its
// range (full at the finish, empty once off it; DistanceProgress's table), never NaN.
TEST_F(HudTest, TheDistanceBarIsSoundWithNoDistanceToCover) {
    Load();
    StartSecuring();
    level->parkTriggerPoint->transform->SetPosition(truck->transform->Position());
    hud->StartTruckDrive();
    EXPECT_NEAR(hud->_totalDistance, 0, 1e-4f);
    for (int frame = 0; frame < 30; ++frame) {
        run->Step();
        ASSERT_FALSE(std::isnan(DistanceShown())) << "frame " << frame;
        EXPECT_GE(DistanceShown(), 0);
        EXPECT_LE(DistanceShown(), 1);
    }
}

struct Steer {
    const char* button;
    float picture;  // degrees
};

class WheelPicture : public HudTest, public ::testing::WithParamInterface<Steer> {};

// Full left on the buttons shows the picture at 45 degrees, full right at -45.
TEST_P(WheelPicture, FollowsTheSteeringButtons) {
    prefs.SetInt("TControls", 0);  // the buttons and the pedal
    Load();
    SecureAndDrive();
    glm::vec2 at;
    ASSERT_TRUE(player->ScreenPointOf(GetParam().button, &at));
    run->input.QueuePointerDown(0, at);
    run->RunSeconds(0.6f);
    const float angle =
        game::ExtensionMethods::WrapAngle(hud->driveUiSteeringWheel->LocalEulerAngles().z);
    EXPECT_NEAR(angle, GetParam().picture, 0.5f);
    run->input.QueuePointerUp(0, at);
    run->RunSeconds(0.6f);
    EXPECT_NEAR(game::ExtensionMethods::WrapAngle(hud->driveUiSteeringWheel->LocalEulerAngles().z),
                0, 0.5f)
        << "back to straight once let go";
}

INSTANTIATE_TEST_SUITE_P(Buttons, WheelPicture,
                         ::testing::Values(Steer{hudtest::kLeft, 45}, Steer{hudtest::kRight, -45}),
                         [](const ::testing::TestParamInfo<Steer>& info) {
                             return info.param.picture > 0 ? std::string("Left")
                                                           : std::string("Right");
                         });

// Steady driving frames of the HUD (bars, wheel picture) allocate nothing.
TEST_F(HudTest, SteadyDrivingFramesAllocateNothing) {
    prefs.SetInt("TControls", 0);
    Load();
    SecureAndDrive();
    run->RunSeconds(1);  // past the drive hint, which comes up half a second after the drive
    cqtest::CountAllocations allocations;
    run->Step(30);
    EXPECT_EQ(allocations.Count(), 0);
}

}  // namespace
