// The breakable road props, a fence panel on its feet and a pyramid of loose crates, on the
// truck yard: left alone they stand; a truck driven into one knocks it down (the panel
// falls flat, the stack comes apart) and takes the damage of a hit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/physics/rigidbody.h"
#include "tests/game/level/prop_yard_fixture.h"

namespace {

using proptest::Placed;
using proptest::PropYard;

constexpr float kAhead = 16;  // z of the prop, some 13 m in front of the truck's bumper

struct Breakable {
    const char* name;
    Placed prop;
    int pieces;   // bodies it is made of
    int knocked;  // of those, how many at least a hit puts down or throws aside
};

const Breakable kBreakables[] = {
    {"FencePanel", {"props/fence_panel", "Panel", {0, 0, kAhead}}, 1, 1},
    {"CrateStack", {"props/crate_stack", "Stack", {0, 0, kAhead}}, 6, 3},
};

class BreakableProp : public PropYard, public ::testing::WithParamInterface<Breakable> {
  public:
    struct Pose {
        engine::Rigidbody* body;
        glm::vec3 position, up;
    };
    std::vector<Pose> start;

    bool Load() {
        if (!LoadProps({GetParam().prop}))
            return false;
        engine::GameObject* prop = Find(std::string("Props/") + GetParam().prop.name);
        if (prop == nullptr)
            return false;
        for (engine::Rigidbody* body : prop->GetComponentsInChildren<engine::Rigidbody>())
            start.push_back({body, body->transform->Position(), body->transform->Up()});
        return static_cast<int>(start.size()) == GetParam().pieces;
    }
    // Bodies moved half a metre or tipped by more than 30 degrees since the start.
    int Knocked() const {
        int count = 0;
        for (const Pose& p : start) {
            const bool moved = glm::distance(p.body->transform->Position(), p.position) > 0.5f;
            const bool tipped = glm::dot(p.body->transform->Up(), p.up) < 0.866f;
            count += moved || tipped ? 1 : 0;
        }
        return count;
    }
};

TEST_P(BreakableProp, StandsUntilATruckKnocksItDownForOneHit) {
    ASSERT_TRUE(Load()) << GetParam().name << " is not made of " << GetParam().pieces << " bodies";
    run->RunSeconds(5);
    EXPECT_EQ(Knocked(), 0) << GetParam().name << " fell by itself";
    DriveStraight([this] { return truck->GetDamage() > 0; }, 10);
    ASSERT_GT(truck->GetDamage(), 0) << "the truck never hit " << GetParam().name;
    EXPECT_EQ(truck->GetDamage(), proptest::kHitDamage) << "one hit, then a second of grace";
    run->RunSeconds(3);
    EXPECT_GE(Knocked(), GetParam().knocked) << GetParam().name << " still stands";
}

INSTANTIATE_TEST_SUITE_P(Props, BreakableProp, ::testing::ValuesIn(kBreakables),
                         [](const ::testing::TestParamInfo<Breakable>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
