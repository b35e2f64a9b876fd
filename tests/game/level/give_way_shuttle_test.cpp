// The forklift's own rule, on the truck yard: it never drives into a truck standing in its
// lane (it waits beside it for as long as the truck stays, and the truck is neither hit nor
// shoved), and once the truck has gone it shuttles over its whole lane again. Shuttles that
// cannot work are refused by the loader naming the field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "game/level/give_way_shuttle.h"
#include "support/assets_fixture.h"
#include "tests/game/level/prop_yard_fixture.h"

namespace {

using proptest::PropYard;

constexpr float kLane = 14;

class ForkliftAndATruck : public PropYard {
  public:
    game::GiveWayShuttle* forklift = nullptr;

    bool Load() {
        if (!LoadProps({{"props/forklift_crossing", "Crossing", {0, 0, kLane}}}))
            return false;
        engine::GameObject* found = Find("Props/Crossing/Forklift");
        forklift = found != nullptr ? found->GetComponent<game::GiveWayShuttle>() : nullptr;
        return forklift != nullptr;
    }
};

TEST_F(ForkliftAndATruck, WaitsBesideATruckInItsLaneThenShuttlesOn) {
    ASSERT_TRUE(Load());
    DriveStraight([this] { return Front() > kLane - 10; }, 10);
    Stop();
    // Into the lane just after the forklift has crossed the truck's line going away, and stop
    // across it.
    float before = forklift->Offset();
    ASSERT_TRUE(player.RunUntil(
        [&] {
            const float now = forklift->Offset();
            const bool leaving = std::abs(now) < 1 && std::abs(now) > std::abs(before);
            before = now;
            return leaving;
        },
        20, "the forklift crossing the truck's line"));
    DriveStraight([this] { return Front() > kLane - 4; }, 6);
    Stop();
    ASSERT_LT(std::abs(Front() - kLane), 2.4f) << "the truck's 6 m body stands across the lane";
    ASSERT_EQ(truck->GetDamage(), 0) << "the truck got into the lane untouched";
    const glm::vec3 standing = truck->transform->Position();

    // Two of its whole cycles: it comes back, meets the truck's side and waits there.
    const float cycle = 2 * 3.14159265f / forklift->speed;
    bool waited = false;
    float shoved = 0;
    for (float t = 0; t < 2 * cycle; t += run->time.deltaTime) {
        run->Step();
        waited = waited || forklift->GivingWay();
        shoved = std::max(shoved, glm::distance(truck->transform->Position(), standing));
    }
    EXPECT_TRUE(waited) << "the forklift never came back to the truck";
    EXPECT_EQ(truck->GetDamage(), 0) << "the forklift drove into the truck";
    EXPECT_LT(shoved, 0.15f) << "the truck was shoved along the lane";

    DriveStraight([this] { return Front() > kLane + 14; }, 8);
    float lowest = 0, highest = 0;
    for (float t = 0; t < 1.2f * cycle; t += run->time.deltaTime) {
        run->Step();
        lowest = std::min(lowest, forklift->Offset());
        highest = std::max(highest, forklift->Offset());
    }
    EXPECT_LT(lowest, -5) << "with the lane clear it goes to its -x end";
    EXPECT_GT(highest, 5) << "with the lane clear it goes to its +x end";
    EXPECT_EQ(truck->GetDamage(), 0);
}

class ShuttleChecks : public cqtest::AssetsEngineTest {
  public:
    ShuttleChecks() : AssetsEngineTest("bad") {}
};

struct BadShuttle {
    const char* fields;
    const char* expected;  // after "bad.json: object 'Forklift', GiveWayShuttle."
};

const BadShuttle kBadShuttles[] = {
    {R"("travel": 0)", "travel: travel 0 must be above 0 m"},
    {R"("speed": -1)", "speed: speed -1 must be above 0 radians a second"},
    {R"("frontReach": -0.5)", "frontReach: front reach -0.5 must be 0 m or more"},
    {R"("backReach": -2)", "backReach: back reach -2 must be 0 m or more"},
    {R"("width": 0)", "width: width 0 must be above 0 m"},
    {R"("height": 0.2)", "height: height 0.2 must be above 0.3 m"},
    {R"("lookAhead": 0)", "lookAhead: look-ahead 0 must be above 0 m"},
};

TEST_F(ShuttleChecks, TheLoaderRefusesAShuttleThatCannotWork) {
    for (const BadShuttle& c : kBadShuttles) {
        SCOPED_TRACE(c.fields);
        assets.Write("scenes/bad.json",
                     std::string(R"({"objects": [{"name": "Forklift", "components": [)"
                                 R"({"type": "GiveWayShuttle", )") +
                         c.fields + R"(}]}]})");
        engine::LogCapture log;
        ASSERT_TRUE(engine->scenes.LoadScene("bad"));
        engine->Step();
        EXPECT_EQ(engine->scenes.GetSceneByName("bad"), nullptr) << "the scene is refused";
        const std::string expected =
            std::string("bad.json: object 'Forklift', GiveWayShuttle.") + c.expected;
        EXPECT_EQ(log.Count(expected), 1)
            << "wanted: " << expected
            << "\n got: " << (log.lines.empty() ? "" : log.lines.front().text);
    }
}

}  // namespace
