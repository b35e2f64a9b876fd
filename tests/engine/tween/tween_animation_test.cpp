// Authored tween animations: fields from scene data, play and restart by id, bad data.
#include "engine/tween/tween_animation.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/tween_runner.h"
#include "support/temp_assets.h"

namespace engine {
namespace {

// Runs authored animations from scene data on a real engine. The button carries two of them, one
// that waits to be played and one that starts by itself; the card has one with an authored curve.
class TweenAnimationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        assets.Write("build.json", R"({"scenes": ["hud"]})");
        assets.Write("scenes/hud.json", R"({"objects": [
            {"id": "button", "name": "CraneButton", "position": [0, 1, 0], "components": [
                {"type": "TweenAnimation", "id": "PressButton", "animationType": "PunchScale",
                 "endValue": [0.2, 0.2, 0.2], "duration": 0.25, "vibrato": 1, "ease": "Linear",
                 "autoPlay": false},
                {"type": "TweenAnimation", "id": "Glow", "animationType": "LocalMove",
                 "endValue": [0, 0.5, 0], "isRelative": true, "duration": 0.5,
                 "loops": -1, "loopType": "Yoyo", "ease": "InOutSine"}]},
            {"id": "card", "name": "Card", "components": [
                {"type": "TweenAnimation", "id": "CardUnlocked", "animationType": "LocalRotate",
                 "endValue": [0, 0, 360], "rotateMode": "FastBeyond360", "duration": 1,
                 "ease": "Curve", "easeCurve": [[0, 0], [1, 1, 2, 0]], "autoPlay": false}]}
        ]})");
        EngineSettings settings;
        settings.assetsDir = assets.Dir();
        engine = std::make_unique<Engine>(settings);
        engine->AddModule<TweenRunner>();
        ASSERT_TRUE(engine->scenes.LoadBuildOrder(nullptr));
    }
    // An object can hold several animations, so this goes through all of them and compares ids. It
    // returns null for an unknown id, but the object itself must exist in a loaded scene.
    TweenAnimation* Animation(const char* object, const char* id) {
        std::vector<TweenAnimation*> all;
        engine->Find(object)->GetComponents(all);
        for (TweenAnimation* a : all) {
            if (a->id == id) {
                return a;
            }
        }
        return nullptr;
    }

    // Stays above the engine so that it is destroyed after it, and the assets remain in place
    // while the engine shuts down.
    cqtest::TempAssets assets;
    std::unique_ptr<Engine> engine;
};

TEST_F(TweenAnimationTest, FieldsComeFromSceneDataAndAutoPlayStartsOnTheFirstFrame) {
    ASSERT_TRUE(engine->scenes.LoadScene("hud"));
    // One step both carries out the load and starts the animations that play by themselves.
    engine->Step();
    TweenAnimation* glow = Animation("CraneButton", "Glow");
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->ease, Ease::InOutSine);
    EXPECT_EQ(glow->loopType, LoopType::Yoyo);
    EXPECT_EQ(glow->loops, kInfiniteLoops);
    EXPECT_TRUE(glow->IsPlaying());
    TweenAnimation* press = Animation("CraneButton", "PressButton");
    EXPECT_FALSE(press->IsPlaying());
    // The first key is authored with two numbers and the second with four, so the short form
    // without slopes must load as well.
    EXPECT_EQ(Animation("Card", "CardUnlocked")->easeCurve.Keys().size(), 2u);
    // Together with the step above this makes 30 frames of 1/60 s, exactly the first half of the
    // Yoyo loop. The button is at its furthest, 1 + 0.5 = 1.5; an absolute end value would have
    // put it at 0.5.
    engine->Step(29);  // 0.5 s since it started
    // Relative to where the object started.
    EXPECT_NEAR(engine->Find("CraneButton")->transform->LocalPosition().y, 1.5f, 1e-3f);
}

// A punch returns to the scale it started from. If a restart took the current scale as its start,
// repeated presses would make the button grow, so the first start pose has to be kept.
TEST_F(TweenAnimationTest, RestartByIdReplaysFromTheFirstStartPose) {
    ASSERT_TRUE(engine->scenes.LoadScene("hud"));
    engine->Step();
    GameObject* button = engine->Find("CraneButton");
    EXPECT_TRUE(TweenAnimation::RestartOn(button, "PressButton"));
    // The punch lasts 0.25 s, which is 15 frames, so 7 frames land near its middle, where the
    // scale is well above 1.
    engine->Step(7);  // mid punch
    EXPECT_GT(button->transform->LocalScale().x, 1.05f);
    // Pressed again mid-way: starts over from scale 1, not from the swollen scale.
    Animation("CraneButton", "PressButton")->RestartById("PressButton");
    // One frame into the new punch the scale has barely left 1. Starting from the swollen scale,
    // it would still be above 1.05.
    engine->Step(1);
    EXPECT_LT(button->transform->LocalScale().x, 1.05f);
    // Longer than the whole punch, so the button is at rest and must be back at scale 1, with
    // nothing left over from the interrupted run.
    engine->RunSeconds(0.3f);
    EXPECT_NEAR(button->transform->LocalScale().x, 1, 1e-4f);
    // An id that the object does not have is answered with false, so the caller can tell that
    // nothing was played.
    EXPECT_FALSE(TweenAnimation::RestartOn(button, "NoSuchTween"));
}

// Joins two features: the authored curve decides how far the turn has got, and FastBeyond360 keeps
// 360 degrees as a full turn instead of no turn at all.
TEST_F(TweenAnimationTest, CurveEaseAndFullTurns) {
    ASSERT_TRUE(engine->scenes.LoadScene("hud"));
    engine->Step();
    GameObject* card = engine->Find("Card");
    TweenAnimation::PlayOn(card, "CardUnlocked");
    // Half of the one-second duration. The curve's value there is 0.5 from its end points minus
    // 0.125 * 2 for the arriving slope, which is 0.25, and 0.25 * 360 = 90 degrees.
    engine->Step(30);
    // The authored curve (flat start, arriving with slope 2) is at 0.25 at half time:
    // a quarter of the full turn.
    EXPECT_NEAR(card->transform->LocalEulerAngles().z, 90, 0.5f);
    // Brings the total to about 1.1 s, past the end of the single loop, so the animation must have
    // stopped by itself.
    engine->RunSeconds(0.6f);
    EXPECT_FALSE(Animation("Card", "CardUnlocked")->IsPlaying());
}

// A wrong name must not quietly become the default ease. The error quotes the name, the field it
// stands in and the names that would work.
TEST_F(TweenAnimationTest, UnknownEaseNameIsALoadErrorNamingTheField) {
    assets.Write("scenes/bad.json", R"({"objects": [{"id": "x", "name": "X", "components": [
        {"type": "TweenAnimation", "id": "dropRot", "ease": "OutQuadratic"}]}]})");
    LogCapture log;
    engine->scenes.LoadScene("bad");
    // The scene is read during this step, so the errors are logged here and not by the LoadScene
    // call.
    engine->Step();
    EXPECT_TRUE(log.ContainsError("OutQuadratic"));
    EXPECT_TRUE(log.ContainsError("ease"));
    EXPECT_TRUE(log.ContainsError("InOutBack"));  // lists the names it knows
}

// Scene data with bad timing is refused by the loader (tests/engine/data); an animation
// set up in code is checked when it wakes.
TEST_F(TweenAnimationTest, BadTimingFromCodeIsReportedOnceAndDoesNotPlay) {
    Scene& scene = engine->scenes.CreateScene("code");
    GameObject* object = engine->CreateGameObject("X", scene);
    // Inactive while it is being set up, so the animation wakes with its id and its bad duration
    // already in place.
    object->SetActive(false);
    auto* animation = object->AddComponent<TweenAnimation>();
    animation->id = "dropRot";
    animation->duration = -1;
    LogCapture log;
    object->SetActive(true);
    engine->Step(3);
    // Asks directly after the automatic start has been refused. The bad duration must block this
    // as well, without a second report.
    animation->Play();
    EXPECT_EQ(log.Count("\"dropRot\" on 'X': duration -1"), 1);
    EXPECT_FALSE(animation->IsPlaying());
    // The object has not moved at all: no first frame was applied before the duration was checked.
    EXPECT_EQ(object->transform->LocalPosition(), glm::vec3(0));
}

}  // namespace
}  // namespace engine
