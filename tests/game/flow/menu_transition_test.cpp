// The transition that covers each scene move of the menu: covered after 0.5 s, the switch
// made while covered, uncovered between 0.7 s and 1.2 s, on real time, with every tap
// taken by its backdrop meanwhile.
#include <gtest/gtest.h>

#include <glm/vec2.hpp>

#include "engine/core/transform.h"
#include "support/allocation/allocation_counter.h"
#include "tests/game/flow/menu_fixture.h"

namespace {

using menutest::MenuTest;

struct Pace {
    const char* name;
    float timeScale;  // the game's slow motion must not stretch the transition
};

class MenuTransition : public MenuTest, public ::testing::WithParamInterface<Pace> {};

TEST_P(MenuTransition, CoversSwitchesAndUncoversOnItsOwnClock) {
    ASSERT_TRUE(LaunchToTheMenu());  // two missions done: the list opens on the third
    ASSERT_TRUE(TapWhenReady("ClassicCard"));
    ASSERT_TRUE(player.RunUntil([&] { return WidgetShown("MissionCard03"); }, 2, "the list"));
    game::UiLoadingRounded* transition = game::UiLoadingRounded::Instance.Get();
    engine::Transform* image = transition->loadingImage->transform;
    glm::vec2 back{0};
    ASSERT_TRUE(player.ScreenPointOf(Widget("BackButton"), &back));
    engine.time.timeScale = GetParam().timeScale;
    ASSERT_TRUE(player.Tap(Widget("MissionCard03")));
    const float start = engine.time.unscaledTime;
    auto since = [&] { return engine.time.unscaledTime - start; };

    ASSERT_TRUE(transition->IsRunning());
    EXPECT_TRUE(engine.Find("TransitionCanvas/OuterLayer") != nullptr);
    // A tap on the list's back button now lands on the backdrop, not on the menu under it.
    engine.Step();
    engine.input.QueuePointerDown(0, back);
    engine.Step();
    engine.input.QueuePointerUp(0, back);
    engine.Step();
    EXPECT_TRUE(WidgetShown("ClassicLevels")) << "the back button under the backdrop was hit";
    while (since() < 0.45f)
        engine.Step();
    EXPECT_LT(image->LocalScale().x, 1.0f);
    EXPECT_TRUE(IsLoaded("garage")) << "nothing switches before the screen is covered";
    EXPECT_FALSE(IsLoaded("mission_03"));

    while (since() < 0.6f)
        engine.Step();
    EXPECT_FALSE(IsLoaded("garage")) << "the backdrop goes while covered";
    EXPECT_TRUE(IsLoaded("mission_03"));
    EXPECT_GT(image->LocalScale().x, 0.9f) << "still covered until 0.7 s";

    while (since() < 0.95f)
        engine.Step();
    EXPECT_GT(image->LocalScale().x, 0.0f);
    EXPECT_LT(image->LocalScale().x, 1.0f) << "uncovering between 0.7 s and 1.2 s";
    EXPECT_TRUE(transition->IsRunning());

    while (since() < 1.25f)
        engine.Step();
    EXPECT_FALSE(transition->IsRunning());
    EXPECT_EQ(engine.Find("TransitionCanvas/OuterLayer"), nullptr) << "taps reach the level again";
    EXPECT_EQ(engine.scenes.SceneCount(), 2) << "one scene on top of the main scene";
}

INSTANTIATE_TEST_SUITE_P(Cases, MenuTransition,
                         ::testing::Values(Pace{"AtNormalSpeed", 1}, Pace{"InSlowMotion", 0.25f}),
                         [](const ::testing::TestParamInfo<Pace>& info) {
                             return std::string(info.param.name);
                         });

// The transition screen is kept across scene loads; a second copy (the main scene built
// again) goes at once and the first stays in charge.
TEST_F(MenuTest, ASecondTransitionScreenRemovesItself) {
    ASSERT_TRUE(LaunchToTheMenu());
    game::UiLoadingRounded* first = game::UiLoadingRounded::Instance.Get();
    ASSERT_NE(first, nullptr);
    const engine::Ref<engine::GameObject> copy(engine.Instantiate(*first->gameObject));
    engine.Step();
    EXPECT_FALSE(copy) << "the copy destroyed itself";
    EXPECT_EQ(game::UiLoadingRounded::Instance.Get(), first);
    ASSERT_TRUE(TapWhenReady("ClassicCard"));
    ASSERT_TRUE(TapWhenReady("MissionCard03"));
    EXPECT_TRUE(first->IsRunning()) << "moves still go through the first";
}

// The menu waiting on its play screen, and a transition once it runs, allocate nothing per
// frame.
TEST_F(MenuTest, SteadyMenuAndTransitionFramesAllocateNothing) {
    ASSERT_TRUE(LaunchToTheMenu());
    engine.RunSeconds(1);
    {
        cqtest::CountAllocations allocations;
        engine.Step(30);
        EXPECT_EQ(allocations.Count(), 0) << "the idle menu";
    }
    ASSERT_TRUE(TapWhenReady("GarageButton"));
    engine.Step(2);
    ASSERT_TRUE(Transitioning());
    cqtest::CountAllocations allocations;
    engine.Step(20);  // covering, well before the switch at 0.5 s
    EXPECT_EQ(allocations.Count(), 0) << "the covering transition";
}

}  // namespace
