// The boom barrier's own rule, on the truck yard: a boom never comes down on a truck standing
// under its sweep (it goes back up and waits, and the truck is neither hit nor pressed into
// the road), and once the truck has gone it lowers again. Barriers that cannot work are
// refused by the loader naming the field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "game/level/boom_barrier.h"
#include "support/assets_fixture.h"
#include "tests/game/level/prop_yard_fixture.h"

namespace {

using proptest::PropYard;

constexpr float kLane = 14;

class BoomOverATruck : public PropYard {
  public:
    game::BoomBarrier* left = nullptr;
    game::BoomBarrier* right = nullptr;

    bool Load() {
        if (!LoadProps({{"props/boom_barrier", "BoomLeft", {-6.8f, 0, kLane}},
                        {"props/boom_barrier", "BoomRight", {6.8f, 0, kLane}, 180}}))
            return false;
        left = Find("Props/BoomLeft")->GetComponent<game::BoomBarrier>();
        right = Find("Props/BoomRight")->GetComponent<game::BoomBarrier>();
        return left != nullptr && right != nullptr;
    }
    float Lowest() const { return std::min(left->Angle(), right->Angle()); }
};

TEST_F(BoomOverATruck, WaitsUpWhileATruckStandsUnderItThenLowersAgain) {
    ASSERT_TRUE(Load());
    // Up to the barrier, then under it once the booms are well up, and stop there.
    DriveStraight([this] { return Front() > kLane - 10; }, 10);
    Stop();
    float before = Lowest();
    ASSERT_TRUE(player.RunUntil(
        [&] {
            const float now = Lowest();
            const bool rising = now > 30 && before <= 30;
            before = now;
            return rising;
        },
        20, "the booms rising"));
    DriveStraight([this] { return Front() > kLane - 1.5f; }, 6);
    Stop();
    ASSERT_LT(std::abs(Front() - kLane), 2.5f) << "the truck stands under the booms' line";
    ASSERT_TRUE(left->VehicleUnder() && right->VehicleUnder());

    // Two whole cycles: the booms stay up over it and nothing presses on it.
    float lowest = 90, sunk = 0;
    const float cycle = 2 * 3.14159265f / left->speed;
    for (float t = 0; t < 2 * cycle; t += run->time.deltaTime) {
        run->Step();
        if (t > 3)  // the time to get back up from where they were
            lowest = std::min(lowest, Lowest());
        sunk = std::min(sunk, truck->transform->Position().y);
    }
    EXPECT_GT(lowest, 75) << "a boom came down on the truck";
    EXPECT_GT(sunk, -0.05f) << "the truck was pressed into the road";
    EXPECT_EQ(truck->GetDamage(), 0);

    DriveStraight([this] { return Front() > kLane + 12; }, 8);
    EXPECT_FALSE(left->VehicleUnder() || right->VehicleUnder());
    EXPECT_TRUE(player.RunUntil([this] { return Lowest() < 5; }, cycle, "the booms down again"));
    EXPECT_EQ(truck->GetDamage(), 0);
}

class BoomChecks : public cqtest::AssetsEngineTest {
  public:
    BoomChecks() : AssetsEngineTest("bad") {}
};

struct BadBoom {
    const char* fields;
    const char* expected;  // after "bad.json: object 'Barrier', BoomBarrier."
};

const BadBoom kBadBooms[] = {
    {R"("boom": "arm", "raisedAngle": 0)", "raisedAngle: raised angle 0 must be above 0"},
    {R"("boom": "arm", "raisedAngle": 120)", "raisedAngle: raised angle 120 must be above 0"},
    {R"("boom": "arm", "speed": 0)", "speed: speed 0 must be above 0 radians a second"},
    {R"("speed": 1)", "boom: no boom is set"},
};

TEST_F(BoomChecks, TheLoaderRefusesABarrierThatCannotWork) {
    for (const BadBoom& c : kBadBooms) {
        SCOPED_TRACE(c.fields);
        assets.Write("scenes/bad.json",
                     std::string(R"({"objects": [{"name": "Barrier", "components": [)"
                                 R"({"type": "BoomBarrier", )") +
                         c.fields + R"(}], "children": [{"id": "arm", "name": "Arm"}]}]})");
        engine::LogCapture log;
        ASSERT_TRUE(engine->scenes.LoadScene("bad"));
        engine->Step();
        EXPECT_EQ(engine->scenes.GetSceneByName("bad"), nullptr) << "the scene is refused";
        const std::string expected =
            std::string("bad.json: object 'Barrier', BoomBarrier.") + c.expected;
        EXPECT_EQ(log.Count(expected), 1)
            << "wanted: " << expected
            << "\n got: " << (log.lines.empty() ? "" : log.lines.front().text);
    }
}

}  // namespace
