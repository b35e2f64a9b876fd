#include "engine/physics/trigger_overlap.h"

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

namespace {

using engine::BoxesOverlap;
using engine::SphereOverlapsBox;

btTransform Pose(btVector3 at, btVector3 axis = btVector3(0, 1, 0), float degrees = 0) {
    return btTransform(btQuaternion(axis, degrees * glm::pi<float>() / 180.0f), at);
}

struct BoxCase {
    const char* name;
    btTransform a, b;
    bool overlap;
};

TEST(TriggerOverlap, BoxesTable) {
    const btVector3 unit(0.5f, 0.5f, 0.5f);
    const btTransform still = Pose({0, 0, 0});
    // A turned about Z shows an edge along Z at x = 0.707; B turned about Y shows an edge
    // along Y at its centre's x - 0.707. Only the axis across both edges (X) parts them.
    const btTransform edgeA = Pose({0, 0, 0}, {0, 0, 1}, 45);
    const BoxCase cases[] = {
        {"same place", still, Pose({0, 0, 0}), true},
        {"apart along x", still, Pose({1.01f, 0, 0}), false},
        {"just inside along x", still, Pose({0.99f, 0, 0}), true},
        {"turned 45 degrees, its corner reaching in", still, Pose({1.2f, 0, 0}, {0, 1, 0}, 45),
         true},
        {"turned 45 degrees, corner short", still, Pose({1.25f, 0, 0}, {0, 1, 0}, 45), false},
        {"edge against edge, apart", edgeA, Pose({1.44f, 0, 0}, {0, 1, 0}, 45), false},
        {"edge against edge, crossing", edgeA, Pose({1.39f, 0, 0}, {0, 1, 0}, 45), true},
        {"far above", still, Pose({0, 5, 0}, {1, 0, 0}, 30), false},
    };
    for (const BoxCase& c : cases) {
        EXPECT_EQ(BoxesOverlap(c.a, unit, c.b, unit), c.overlap) << c.name;
        EXPECT_EQ(BoxesOverlap(c.b, unit, c.a, unit), c.overlap) << c.name << " (swapped)";
    }
}

TEST(TriggerOverlap, SphereAgainstBox) {
    const btVector3 half(1, 1, 1);
    const btTransform turned = Pose({0, 0, 0}, {0, 0, 1}, 45);
    EXPECT_TRUE(SphereOverlapsBox({1.4f, 0, 0}, 0.5f, Pose({0, 0, 0}), half));
    EXPECT_FALSE(SphereOverlapsBox({1.6f, 0, 0}, 0.5f, Pose({0, 0, 0}), half));
    // Near a corner the box is further away than along a face.
    EXPECT_FALSE(SphereOverlapsBox({1.3f, 1.3f, 0}, 0.4f, Pose({0, 0, 0}), half));
    // Turned 45 degrees, the box's corner reaches 1.41 along x.
    EXPECT_TRUE(SphereOverlapsBox({1.8f, 0, 0}, 0.5f, turned, half));
    EXPECT_FALSE(SphereOverlapsBox({2.0f, 0, 0}, 0.5f, turned, half));
}

}  // namespace
