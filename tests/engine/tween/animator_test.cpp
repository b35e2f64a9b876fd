// The Animator switch: its object's authored animation moves while it is on and holds
// still while it is off, whether the switch or the object is flipped; bad data is refused.
#include "engine/tween/animator.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/tween_animation.h"
#include "engine/tween/tween_runner.h"
#include "support/temp_assets.h"

namespace engine {
namespace {

// A worker swinging a hammer for ever, and one whose animator is authored off.
constexpr const char* kScene = R"({"objects": [
    {"id": "worker", "name": "Worker", "components": [
        {"type": "Animator", "animation": "Hammer"},
        {"type": "TweenAnimation", "id": "Hammer", "animationType": "LocalRotate",
         "endValue": [0, 0, 90], "duration": 1, "ease": "Linear", "loops": -1,
         "loopType": "Yoyo"}],
     "children": [{"id": "hand", "name": "Hand"}]},
    {"id": "idle", "name": "IdleWorker", "components": [
        {"type": "TweenAnimation", "id": "Wave", "animationType": "LocalMove",
         "endValue": [0, 1, 0], "duration": 1, "ease": "Linear"},
        {"type": "Animator", "animation": "Wave", "enabled": false}]}
]})";

// An engine on a temporary assets folder whose only built-in scene is "quay". Each test loads its
// scene itself, so it controls when the animations start.
class AnimatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        assets.Write("build.json", R"({"scenes": ["quay"]})");
        assets.Write("scenes/quay.json", kScene);
        EngineSettings settings;
        settings.assetsDir = assets.Dir();
        engine = std::make_unique<Engine>(settings);
        engine->AddModule<TweenRunner>();
        // Reads build.json, so the files have to be written before this point. Tests then load
        // "quay" by name.
        ASSERT_TRUE(engine->scenes.LoadBuildOrder(nullptr));
    }
    // The worker's turn about z in degrees, the one angle that the Hammer animation changes.
    float Swing() const { return engine->Find("Worker")->transform->LocalEulerAngles().z; }

    // Declared before the engine and so destroyed after it: the assets folder outlives the engine
    // that uses it.
    cqtest::TempAssets assets;
    std::unique_ptr<Engine> engine;
};

TEST_F(AnimatorTest, PlaysWhileOnHoldsWhileOffAndGoesOnFromThere) {
    ASSERT_TRUE(engine->scenes.LoadScene("quay"));
    engine->RunSeconds(0.5f);
    auto* animator = engine->Find("Worker")->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->IsPlaying());
    // Linear and 90 degrees in one second gives 45 after half a second. One frame is worth 1.5
    // degrees, so the tolerance allows for about two frames of start-up.
    EXPECT_NEAR(Swing(), 45, 3);

    // What the worker's trigger does: the nearest animator up from a child.
    engine->Find("Worker/Hand")->GetComponentInParent<Animator>()->SetEnabled(false);
    engine->Step();
    // Read one step after the switch, so that the held pose is compared with itself and not with a
    // value from before the switch took effect.
    const float held = Swing();
    engine->RunSeconds(2);
    EXPECT_FLOAT_EQ(Swing(), held) << "switched off, the hammer stays where it was";
    EXPECT_FALSE(animator->IsPlaying());

    animator->SetEnabled(true);
    engine->RunSeconds(0.25f);
    // A quarter second at 90 degrees a second is 22.5, so from about 45 the hammer reaches about
    // 67.5. That is still short of 90, where the Yoyo loop would turn it round.
    EXPECT_NEAR(Swing(), held + 22.5f, 3) << "on again, it goes on from the held pose";

    // Hiding the object holds it too.
    engine->Find("Worker")->SetActive(false);
    // Reached through the component while the object is hidden, instead of through the lookup by
    // name that Swing() uses.
    GameObject* worker = animator->gameObject;
    const float hidden = worker->transform->LocalEulerAngles().z;
    engine->RunSeconds(1);
    EXPECT_FLOAT_EQ(worker->transform->LocalEulerAngles().z, hidden);
    worker->SetActive(true);
    engine->RunSeconds(0.25f);
    // The swing is close to its turning point at 90 here, so the test asks only for clear movement
    // and not for a direction or an exact angle.
    EXPECT_GT(std::abs(worker->transform->LocalEulerAngles().z - hidden), 10);
}

// The Wave animation does not switch autoPlay off, yet it must wait: an Animator that is off holds
// it from the start, even though it is listed after the animation in the scene.
TEST_F(AnimatorTest, AnAnimatorAuthoredOffKeepsItsAnimationStillUntilSwitchedOn) {
    ASSERT_TRUE(engine->scenes.LoadScene("quay"));
    // Long enough for the whole one-second move, so an animation that ignored the switch would now
    // stand at y = 1.
    engine->RunSeconds(1);
    GameObject* idle = engine->Find("IdleWorker");
    EXPECT_EQ(idle->transform->LocalPosition(), glm::vec3(0)) << "the switch, not autoPlay";
    idle->GetComponent<Animator>()->SetEnabled(true);
    engine->RunSeconds(0.5f);
    // Half of a linear one-second move to y = 1. The count starts at the switch, and the second
    // spent waiting does not shorten it.
    EXPECT_NEAR(idle->transform->LocalPosition().y, 0.5f, 0.05f);
}

TEST_F(AnimatorTest, ScenesWithoutAnAnimationIdAreRefusedNamingTheField) {
    assets.Write("scenes/bad.json", R"({"objects": [{"id": "w", "name": "Worker",
        "components": [{"type": "Animator"}]}]})");
    LogCapture log;
    EXPECT_TRUE(engine->scenes.LoadScene("bad"));  // refused when carried out
    // The load is carried out here, so the errors can be looked for only after this step.
    engine->Step();
    EXPECT_TRUE(log.ContainsError("Animator.animation"));
    EXPECT_TRUE(log.ContainsError("give the id of a TweenAnimation"));
    EXPECT_EQ(engine->scenes.GetSceneByName("bad"), nullptr);
}

TEST_F(AnimatorTest, AnIdWithNoAnimationIsReportedOnceAndPlaysNothing) {
    Scene& scene = engine->scenes.CreateScene("code");
    GameObject* object = engine->CreateGameObject("Crane", scene);
    // Components wake when their object is active. Keeping it inactive lets the ids be set first;
    // otherwise the Animator would wake with no animation named.
    object->SetActive(false);
    object->AddComponent<TweenAnimation>()->id = "Swing";
    auto* animator = object->AddComponent<Animator>();
    // Misspelt on purpose: the object does have an animation, "Swing", and it must not be picked
    // as a near match.
    animator->animation = "Swnig";
    LogCapture log;
    object->SetActive(true);
    // Switching off and on again gives the Animator another chance to look up its animation; the
    // error must still appear only once.
    animator->SetEnabled(false);
    animator->SetEnabled(true);
    engine->Step(3);
    EXPECT_EQ(log.Count("Animator on 'Crane': the object has no TweenAnimation with id \"Swnig\""),
              1);
    EXPECT_FALSE(animator->IsPlaying());
}

}  // namespace
}  // namespace engine
