// The moving road props, a forklift shuttling across its lane and a pair of lifting boom
// barriers, on the truck yard: the physics world sees them move as authored (over the
// whole of their lane, never out of it), a truck driven into one is hit and takes the
// damage of one hit, and a truck that goes at the right moment passes untouched.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "tests/game/level/prop_yard_fixture.h"

namespace {

using proptest::Placed;
using proptest::PropYard;

constexpr float kLane = 14;  // z of the props' line across the yard's road

// A ray the prop's moving part should meet at some moments and miss at others (a lane it
// sweeps), or never meet (outside its lane).
struct Probe {
    glm::vec3 origin, direction;
    float length;
    bool sometimes;
};

// How far a prop's moving part has gone: the forklift's slide across its lane, the boom's
// angle above level (degrees).
float Slide(const engine::GameObject& mover) {
    return mover.transform->LocalPosition().x;
}
float Lift(const engine::GameObject& mover) {
    const glm::vec3 along = mover.transform->Right();
    return glm::degrees(std::asin(std::clamp(along.y, -1.0f, 1.0f)));
}

struct Mover {
    const char* name;
    std::vector<Placed> props;
    const char* moving;  // the moving part's path
    std::vector<Probe> probes;
    float (*state)(const engine::GameObject&);
    // When a truck standing 4 m short of the line sets off to meet it (NOW, BEFORE: the
    // state this frame and the last), and when to set off to pass it.
    bool (*meetWhen)(float now, float before);
    bool (*passWhen)(float now, float before);
};

const Mover kMovers[] = {
    {"Forklift",
     {{"props/forklift_crossing", "Crossing", {0, 0, kLane}}},
     "Props/Crossing/Forklift",
     {{{-4.5f, 5, kLane}, {0, -1, 0}, 6, true},
      {{4.5f, 5, kLane}, {0, -1, 0}, 6, true},
      {{-8.6f, 5, kLane}, {0, -1, 0}, 6, false},
      {{8.6f, 5, kLane}, {0, -1, 0}, 6, false}},
     Slide,
     // Coming into the middle of its lane: across the truck's way as the truck gets there.
     // (One met by the truck in its lane before it gets there waits; that is its own test.)
     [](float now, float before) { return std::abs(now) < 2.5f && std::abs(before) >= 2.5f; },
     // Just past the truck's line and going away: gone by the time the truck gets there.
     [](float now, float before) { return std::abs(now) < 1 && std::abs(now) > std::abs(before); }},
    {"BoomBarriers",
     {{"props/boom_barrier", "BoomLeft", {-6.8f, 0, kLane}},
      {"props/boom_barrier", "BoomRight", {6.8f, 0, kLane}, 180}},
     "Props/BoomLeft/Pivot/Boom",
     {{{-3, 6, kLane}, {0, -1, 0}, 6, true},    // down onto the road's left half
      {{-2, 4, kLane}, {1, 0, 0}, 4, true},     // across where a truck's cab passes
      {{-8, 6, kLane}, {0, -1, 0}, 6, false}},  // behind the housing
     Lift,
     [](float now, float before) { return now < 35 && before >= 35; },
     [](float now, float before) { return now > 15 && before <= 15; }},
};

class MovingObstacle : public PropYard, public ::testing::WithParamInterface<Mover> {
  public:
    engine::GameObject* mover = nullptr;

    bool Load() {
        if (!LoadProps(GetParam().props))
            return false;
        mover = Find(GetParam().moving);
        return mover != nullptr;
    }
    // Runs until the mover's state meets WHEN, for at most two of its swings.
    bool WaitFor(bool (*when)(float, float)) {
        float before = GetParam().state(*mover);
        const float until = run->time.time + 20;
        while (run->time.time < until) {
            run->Step();
            const float now = GetParam().state(*mover);
            if (when(now, before))
                return true;
            before = now;
        }
        ADD_FAILURE() << GetParam().name << ": the moment never came";
        return false;
    }
    // Drives up to 4 m short of the line and stops there.
    void DriveUp() {
        DriveStraight([this] { return Front() > kLane - 10; }, 10);
        Stop();
    }
};

TEST_P(MovingObstacle, SweepsItsLaneAsAuthoredAndNoMore) {
    ASSERT_TRUE(Load());
    const std::vector<Probe>& probes = GetParam().probes;
    std::vector<int> met(probes.size(), 0), missed(probes.size(), 0);
    const engine::GameObject* root = mover;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        run->Step();
        for (size_t i = 0; i < probes.size(); ++i) {
            const Probe& p = probes[i];
            (RayMeets(p.origin, p.direction, p.length, *root) ? met : missed)[i]++;
        }
    }
    for (size_t i = 0; i < probes.size(); ++i) {
        if (probes[i].sometimes) {
            EXPECT_GT(met[i], 0) << GetParam().name << ": probe " << i << " never met it";
            EXPECT_GT(missed[i], 0) << GetParam().name << ": probe " << i << " always met it";
        } else {
            EXPECT_EQ(met[i], 0) << GetParam().name << ": probe " << i << " is outside its lane";
        }
    }
}

TEST_P(MovingObstacle, DrivingIntoItCostsOneHit) {
    ASSERT_TRUE(Load());
    DriveUp();
    ASSERT_EQ(truck->GetDamage(), 0) << "nothing was hit on the way up";
    ASSERT_TRUE(WaitFor(GetParam().meetWhen));
    DriveStraight([this] { return truck->GetDamage() > 0 || Front() > kLane + 8; }, 8);
    EXPECT_EQ(truck->GetDamage(), proptest::kHitDamage) << GetParam().name << " was not hit once";
}

TEST_P(MovingObstacle, SettingOffAtTheRightMomentPassesItClean) {
    ASSERT_TRUE(Load());
    DriveUp();
    ASSERT_TRUE(WaitFor(GetParam().passWhen));
    DriveStraight([this] { return Front() > kLane + 10; }, 8);
    EXPECT_GT(Front(), kLane + 10) << GetParam().name << ": the truck did not get past";
    EXPECT_EQ(truck->GetDamage(), 0) << GetParam().name << " was hit";
}

INSTANTIATE_TEST_SUITE_P(Props, MovingObstacle, ::testing::ValuesIn(kMovers),
                         [](const ::testing::TestParamInfo<Mover>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
