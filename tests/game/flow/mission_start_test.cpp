// How mission_01 starts: a player who has never finished a mission begins tying down the
// load half a second after the level loads, with the crane rig gone; everyone else waits for
// the tap, with the crane on the quay.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/transform.h"
#include "tests/game/flow/mission_fixture.h"

namespace {

using missiontest::MissionTest;

bool IsBelow(const engine::Transform* child, const engine::Transform* parent) {
    for (const engine::Transform* at = child; at != nullptr; at = at->Parent()) {
        if (at == parent)
            return true;
    }
    return false;
}

TEST_F(MissionTest, AFreshPlayerTiesDownHalfASecondAfterTheLoadWithoutTheCrane) {
    ASSERT_TRUE(LoadOnMainScene());
    engine.RunSeconds(0.4f);
    EXPECT_FALSE(level->gameStarted) << "the first-level start waits half a second";
    EXPECT_TRUE(RigShown());

    engine.RunSeconds(0.2f);
    EXPECT_TRUE(level->gameStarted);
    EXPECT_FALSE(RigShown()) << "the crane rig goes on the first-level path";
    EXPECT_EQ(truck->myPickableObject.Get(), cargo);
    ASSERT_TRUE(cargo->myObject);
    EXPECT_TRUE(IsBelow(cargo->myObject->transform, truck->transform));
    ASSERT_TRUE(truck->objectHolder);
    const glm::vec3 onBed = truck->objectHolder->Position() - cargo->transform->Position();
    EXPECT_LT(glm::length(onBed), 0.05f) << "the cargo starts on the truck's bed, not the quay";
    EXPECT_EQ(level->hooksTarget, 4);
    EXPECT_EQ(log.Count("->Design: StartRopePart_LevelNo1"), 1);

    // The left side is offered first; each tied end reaches the controller's count.
    engine.RunSeconds(2);  // the side camera settles
    for (size_t i = 0; i < missiontest::kLeftEnds.size(); ++i) {
        ASSERT_TRUE(TieDown(missiontest::kLeftEnds[i]));
        EXPECT_EQ(level->currrentHookCount, static_cast<int>(i) + 1);
    }
    EXPECT_EQ(Attached(), 2);
    EXPECT_FALSE(log.ContainsError("LevelFail")) << "the cargo never touched the quay";
}

// Without the main scene, or for a player who has finished a mission, play waits for the tap.
struct Waiting {
    const char* name;
    bool onMainScene;
    int firstTimeOpen;
};

class MissionWaits : public MissionTest, public ::testing::WithParamInterface<Waiting> {};

TEST_P(MissionWaits, ForTheTapWithTheCraneOnTheQuay) {
    prefs.SetInt("firstTimeOpen", GetParam().firstTimeOpen);
    ASSERT_TRUE(GetParam().onMainScene ? LoadOnMainScene() : LoadAlone());
    engine.RunSeconds(3);
    EXPECT_FALSE(level->gameStarted);
    EXPECT_TRUE(RigShown());
    EXPECT_EQ(truck->myPickableObject.Get(), nullptr);
    EXPECT_EQ(CountOf("level_1_started"), 1);
    EXPECT_EQ(log.Count("->Design: StartRopePart_LevelNo1"), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, MissionWaits,
                         ::testing::Values(Waiting{"AloneOnAFreshStore", false, 0},
                                           Waiting{"OnTheMainSceneAfterAFinish", true, 1}),
                         [](const ::testing::TestParamInfo<Waiting>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
