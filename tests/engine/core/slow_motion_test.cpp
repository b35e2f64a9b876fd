// Slow motion: at a time scale of 0.25 a falling crate still moves in the rendered frames
// as evenly as at normal speed (not once every few frames), and it lands where it lands
// at normal speed.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/physics/physics_module.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "support/engine_fixture.h"

namespace {

struct Drop {
    std::vector<float> fall;  // metres fallen in each rendered frame of the free fall
    glm::vec3 rest{0};        // where it lies after 3 s of game time
};

// A crate thrown sideways from 5 m onto the quay, rendered at 60 frames a second.
Drop DropACrate(float timeScale) {
    engine::Engine run;
    engine::Scene& scene = run.scenes.CreateScene("quay");
    run.GetOrAddModule<engine::PhysicsModule>();
    engine::GameObject* ground = run.CreateGameObject("Ground", scene);
    ground->transform->SetPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->size = {100, 1, 100};
    engine::GameObject* crate = run.CreateGameObject("Crate", scene);
    crate->transform->SetPosition({0, 5, 0});
    auto* body = crate->AddComponent<engine::Rigidbody>();
    crate->AddComponent<engine::BoxCollider>();
    run.Step();
    body->SetVelocity({2, 0, 0});
    run.time.timeScale = timeScale;

    Drop drop;
    float previous = crate->transform->Position().y;
    while (run.time.time < 3) {
        run.Step();
        const float y = crate->transform->Position().y;
        if (run.time.time < 0.8f)  // before it reaches the ground
            drop.fall.push_back(previous - y);
        previous = y;
    }
    drop.rest = crate->transform->Position();
    return drop;
}

// The longest run of rendered frames in which the crate did not move.
int LongestStill(const std::vector<float>& fall) {
    int longest = 0;
    int run = 0;
    for (float metres : fall) {
        run = metres > 0 ? 0 : run + 1;
        longest = std::max(longest, run);
    }
    return longest;
}

TEST(SlowMotion, AFallingBodyMovesAsEvenlyAsAtNormalSpeedAndLandsInTheSamePlace) {
    const Drop normal = DropACrate(1);
    const Drop slow = DropACrate(0.25f);
    ASSERT_GT(slow.fall.size(), 100u);

    // 60 frames against 50 steps a second leaves one frame in six without a step; slow
    // motion must not leave more.
    EXPECT_LE(LongestStill(normal.fall), 1);
    EXPECT_LE(LongestStill(slow.fall), 1) << "the crate stutters in slow motion";
    int still = 0;
    for (float metres : slow.fall)
        still += metres > 0 ? 0 : 1;
    EXPECT_LE(still, static_cast<int>(slow.fall.size()) / 6 + 1);

    // Steady: frame after frame the crate falls by an amount that grows smoothly, never in
    // jumps. Over six frames (five steps) it falls a quarter of what it falls at normal
    // speed, give or take the speed gained.
    for (size_t i = 6; i + 6 <= slow.fall.size(); i += 6) {
        float sixFrames = 0;
        for (size_t j = i; j < i + 6; ++j)
            sixFrames += slow.fall[j];
        const float speed = 9.81f * ((i + 3) * 0.25f / 60);  // m/s of game time mid-way
        const float expected = speed * 6 * (0.25f / 60);
        EXPECT_NEAR(sixFrames, expected, 0.1f * expected + 1e-3f) << "frames " << i << "+";
    }
    // Frame to frame (each with one step of 1/200 s) it falls faster by what gravity adds
    // in one step, g h^2.
    const float gained = 9.81f * 0.005f * 0.005f;
    for (size_t i = 1; i < slow.fall.size(); ++i) {
        if (slow.fall[i] > 0 && slow.fall[i - 1] > 0) {
            EXPECT_NEAR(slow.fall[i] - slow.fall[i - 1], gained, 0.5f * gained) << "frame " << i;
        }
    }

    EXPECT_NEAR(slow.rest.x, normal.rest.x, 0.1f);
    EXPECT_NEAR(slow.rest.y, normal.rest.y, 0.02f);
    EXPECT_NEAR(slow.rest.z, normal.rest.z, 0.02f);
}

// Code in FixedUpdate that integrates with Time.fixedDeltaTime covers the game time that
// passed, at any time scale.
class StepClock : public engine::Behaviour {
  public:
    double summed = 0;
    int steps = 0;
    void FixedUpdate() override {
        summed += GetEngine().time.fixedDeltaTime;
        ++steps;
        EXPECT_EQ(GetEngine().time.deltaTime, GetEngine().time.fixedDeltaTime);
    }
};

TEST(SlowMotion, FixedDeltaTimeIsTheStepInForce) {
    struct Case {
        float timeScale;
        float step;
    };
    const Case cases[] = {{1, 0.02f}, {0.25f, 0.005f}, {0.5f, 0.01f}, {2, 0.02f}, {0.01f, 0.002f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "time scale " << c.timeScale);
        engine::Engine run;
        engine::Scene& scene = run.scenes.CreateScene("clock");
        auto* clock = run.CreateGameObject("Clock", scene)->AddComponent<StepClock>();
        run.Step();
        run.time.timeScale = c.timeScale;
        const float start = run.time.time;
        const double summedBefore = clock->summed;
        run.RunSeconds(2);
        EXPECT_FLOAT_EQ(run.time.fixedDeltaTime, c.step);
        EXPECT_NEAR(clock->summed - summedBefore, run.time.time - start, c.step + 1e-4);
    }
}

}  // namespace
