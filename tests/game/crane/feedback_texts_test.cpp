// The world-anchored texts of the pop-up canvas: where they appear, what the cash text says,
// and that every clone goes after a second.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "tests/game/crane/popups_fixture.h"

namespace {

using game::FeedbackCanvasScript;
using FeedbackTexts = cranetest::PopupsRun;

// Takes in inactive children, because the templates it also reads are hidden. An object without a
// Text gives "(no text)", so the comparison fails with a readable value instead of following a
// null pointer.
std::string TextOf(const engine::GameObject& object) {
    auto* text = object.GetComponentInChildren<engine::Text>(true);
    return text != nullptr ? text->text : "(no text)";
}

TEST_F(FeedbackTexts, CloneShowsAtTheScreenPointAndGoesAfterOneSecond) {
    struct Case {
        const char* name;
        std::function<engine::GameObject*(FeedbackCanvasScript&, glm::vec3)> spawn;
        const char* text;
    };
    const Case cases[] = {
        {"cash 250",
         [](FeedbackCanvasScript& s, glm::vec3 at) { return s.GenereteCashPlusText(at, 250); },
         "+250"},
        {"cash 0",
         [](FeedbackCanvasScript& s, glm::vec3 at) { return s.GenereteCashPlusText(at, 0); }, "+0"},
        {"near miss", [](FeedbackCanvasScript& s, glm::vec3 at) { return s.GenereteNearMiss(at); },
         "NEAR MISS!"},
    };
    ASSERT_TRUE(Load()) << refused;
    ASSERT_NE(Texts(), nullptr);
    for (const Case& c : cases) {
        // Held as a Ref because its Get turns to nullptr once the clone is destroyed, which is how
        // the end of its life is seen below.
        engine::Ref<engine::GameObject> clone = c.spawn(*Texts(), {1, 2, 5});
        ASSERT_NE(clone.Get(), nullptr) << c.name;
        EXPECT_TRUE(clone->ActiveInHierarchy()) << c.name;
        EXPECT_EQ(clone->transform->Parent(), Texts()->transform) << c.name;
        // The middle of the 1080 x 1920 screen is (540, 960), so world x 1 and y 2 land 100 and
        // 200 pixels from it. The depth of 5 does not carry over: z is 0.
        EXPECT_EQ(clone->transform->Position(), glm::vec3(640, 1160, 0)) << c.name;
        EXPECT_EQ(TextOf(*clone), c.text) << c.name;
        // The two runs bracket the one second life: still there at 0.95 s, gone by 1.05 s.
        run->RunSeconds(0.95f);
        EXPECT_NE(clone.Get(), nullptr) << c.name << ": gone before its second";
        run->RunSeconds(0.1f);
        EXPECT_EQ(clone.Get(), nullptr) << c.name << ": still there after its second";
    }
    // The templates stay hidden and untouched.
    EXPECT_FALSE(Texts()->cashPlusText->ActiveSelf());
    // Still "+0" after a clone said "+250", so the amount is written to the clone and not to the
    // template.
    EXPECT_EQ(TextOf(*Texts()->cashPlusText), "+0");
    EXPECT_FALSE(Texts()->nearMissText->ActiveSelf());
}

// The second text starts at 0.5 s. At 1.1 s the first is past its second, while the other is only
// 0.6 s old, so each runs on its own clock.
TEST_F(FeedbackTexts, TwoCashTextsAtOnceKeepTheirOwnAmounts) {
    ASSERT_TRUE(Load()) << refused;
    engine::Ref<engine::GameObject> first = Texts()->GenereteCashPlusText({0, 0, 5}, 250);
    run->RunSeconds(0.5f);
    engine::Ref<engine::GameObject> second = Texts()->GenereteCashPlusText({0, 0, 5}, 1000);
    ASSERT_NE(first.Get(), nullptr);
    ASSERT_NE(second.Get(), nullptr);
    EXPECT_EQ(TextOf(*first), "+250");
    EXPECT_EQ(TextOf(*second), "+1000");
    run->RunSeconds(0.6f);
    EXPECT_EQ(first.Get(), nullptr);
    EXPECT_NE(second.Get(), nullptr);
}

TEST_F(FeedbackTexts, WithoutAMainCameraNothingIsPlacedAndItSaysWhy) {
    ASSERT_TRUE(Load()) << refused;
    // Taking away the projection that the fixture installed stands in for a scene without a main
    // camera.
    engine::UiSystem::Of(*run).SetScreenProjection(nullptr);
    engine::LogCapture log;
    EXPECT_EQ(Texts()->GenereteCashPlusText({0, 0, 5}, 250), nullptr);
    EXPECT_TRUE(log.ContainsError("no main camera to place the text by"));
}

}  // namespace
