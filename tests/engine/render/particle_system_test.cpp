// Particle systems authored in prefab data and run by the engine's own frame loop:
// bursts and rates, the pool's limit, restarts when the object is switched off and on,
// Stop and Clear, the seed, the simulation space, and bad values refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/scene_builder.h"
#include "engine/render/draw_list.h"
#include "engine/render/particle_system.h"
#include "support/temp_assets.h"

namespace {

using namespace engine;

// Drives particle systems through whole engine frames and checks their counts, state and quads,
// with no window or GL. Most tests write a small prefab to a temporary assets folder, instantiate
// it with Spawn and step the engine for a number of frames worked out from seconds. Drawn results
// are read from a DrawList filled by AppendGeometry. Later tests cover values refused by the
// loader, values refused when a system made in code wakes, and the effects in the real assets
// folder.
constexpr float kFrame = Engine::kHeadlessFrameTime;

// Rounds to the nearest frame. A bare cast would cut a quotient such as 47.9999 down to 47 and run
// one frame short.
int Frames(float seconds) {
    return static_cast<int>(seconds / kFrame + 0.5f);
}

class ParticleTest : public ::testing::Test {
  protected:
    // A prefab holding one ParticleSystem with FIELDS (JSON object members), woken.
    ParticleSystem* Spawn(Engine& game, const std::string& fields, const char* name = "fx") {
        // FIELDS is pasted in after a comma, so it must hold at least one member and must not end
        // in a comma itself. Spawning again under the same name replaces the file. A prefab that
        // is refused gives null, which is why tests assert on the result.
        assets.Write(std::string("prefabs/") + name + ".json",
                     R"({"root": {"name": "Effect", "components": [{"type": "ParticleSystem", )" +
                         fields + "}]}}");
        GameObject* object = SceneBuilder::InstantiatePrefab(game, name);
        return object != nullptr ? object->GetComponent<ParticleSystem>() : nullptr;
    }
    ParticleSystem* Spawn(const std::string& fields) { return Spawn(game, fields); }

    // Declared before the engine, because members are built in order and the engine's settings
    // need the folder's path. Destruction runs the other way, so the folder outlives the engine.
    cqtest::TempAssets assets;
    Engine game{EngineSettings{assets.Dir(), 7}};
};

TEST_F(ParticleTest, BurstEmitsItsCountAndDiesAfterItsLifetime) {
    ParticleSystem* fx = Spawn(R"("looping": false, "duration": 0.5, "rateOverTime": 0,
        "bursts": [{"time": 0, "count": 30}], "startLifetime": 1, "shape": "Sphere")");
    ASSERT_NE(fx, nullptr);
    game.Step();
    EXPECT_EQ(fx->ParticleCount(), 30);
    // The time is now past the 0.5 s cycle but short of the 1 s lifetime. This is where playing
    // and alive differ: emission has ended while particles remain.
    game.Step(Frames(0.8f));
    EXPECT_EQ(fx->ParticleCount(), 30) << "all still inside their 1 s";
    EXPECT_FALSE(fx->IsPlaying()) << "the 0.5 s cycle is over";
    EXPECT_TRUE(fx->IsAlive());
    // About 1.1 s in all, beyond the lifetime of the particles born in the first frame.
    game.Step(Frames(0.3f));
    EXPECT_EQ(fx->ParticleCount(), 0);
    EXPECT_FALSE(fx->IsAlive());
}

TEST_F(ParticleTest, LoopingBurstsRepeatEachCycle) {
    ParticleSystem* fx = Spawn(R"("duration": 0.5, "rateOverTime": 0, "startLifetime": 10,
        "bursts": [{"time": 0, "count": 5}, {"time": 0.25, "count": 2}])");
    ASSERT_NE(fx, nullptr);
    game.Step(Frames(1.2f));  // cycles start at 0, 0.5 and 1.0; the 1.25 burst is yet to come
    // Five at 0, 0.5 and 1.0 and two at 0.25 and 0.75 make 19. The 10 s lifetime keeps every one
    // of them in the count.
    EXPECT_EQ(fx->ParticleCount(), 3 * 5 + 2 * 2);
}

TEST_F(ParticleTest, RateEmitsAboutRateTimesSeconds) {
    for (float rate : {5.0f, 60.0f, 400.0f}) {
        SCOPED_TRACE(rate);
        // A new engine for each rate, so no particles or time carry over from the last one.
        Engine run{EngineSettings{assets.Dir(), 3}};
        // The lifetime and the limit are set out of reach, since the highest rate emits about 800
        // in 2 s. The count is then simply the number emitted.
        ParticleSystem* fx = Spawn(run, R"("rateOverTime": )" + std::to_string(rate) +
                                            R"(, "startLifetime": 100, "maxParticles": 2000)");
        ASSERT_NE(fx, nullptr);
        run.Step(Frames(2));
        // The allowance grows with the rate: 10 give or take 1.1 at 5 a second, 800 give or take 9
        // at 400.
        EXPECT_NEAR(fx->ParticleCount(), rate * 2, 1.0f + rate * 0.02f);
    }
}

TEST_F(ParticleTest, NeverMoreThanMaxParticles) {
    ParticleSystem* fx = Spawn(R"("rateOverTime": 5000, "maxParticles": 40, "startLifetime": 5,
        "bursts": [{"time": 0, "count": 100}])");
    ASSERT_NE(fx, nullptr);
    // Checked after each frame and not just at the end, so a brief overshoot is caught too. The
    // burst of 100 alone is more than the pool of 40 holds.
    for (int i = 0; i < 60; ++i) {
        game.Step();
        ASSERT_LE(fx->ParticleCount(), 40);
    }
    EXPECT_EQ(fx->ParticleCount(), 40);
    // Raising the limit later does not outgrow the pool made when it woke.
    fx->maxParticles = 500;
    game.Step(10);
    EXPECT_EQ(fx->ParticleCount(), 40);
}

TEST_F(ParticleTest, ASystemThatNeverWokeEmitsNothingWhenDriven) {
    GameObject* object = game.CreateGameObject("Asleep");
    // Switched off before the component is added, so the system never wakes. Play and Simulate are
    // then called directly and have to cope with that.
    object->SetActive(false);
    auto* fx = object->AddComponent<ParticleSystem>();
    fx->bursts = {{0, 10}};
    fx->Play();
    fx->Simulate(0.1f);
    EXPECT_EQ(fx->ParticleCount(), 0);
}

TEST_F(ParticleTest, SwitchingTheObjectOffAndOnPlaysAgain) {
    ParticleSystem* fx = Spawn(R"("looping": false, "duration": 0.2, "rateOverTime": 0,
        "bursts": [{"time": 0, "count": 12}], "startLifetime": 0.3)");
    ASSERT_NE(fx, nullptr);
    // One second outlasts both the 0.2 s cycle and the 0.3 s lifetime, so nothing is left before
    // the object is switched off.
    game.Step(Frames(1));
    ASSERT_FALSE(fx->IsAlive());
    fx->gameObject->SetActive(false);
    EXPECT_FALSE(fx->IsPlaying());
    fx->gameObject->SetActive(true);
    EXPECT_TRUE(fx->IsPlaying());
    game.Step();
    EXPECT_EQ(fx->ParticleCount(), 12);

    // Switched off mid-flight: the particles go with it, and it starts from the top.
    game.Step(Frames(0.1f));
    fx->gameObject->SetActive(false);
    EXPECT_EQ(fx->ParticleCount(), 0);
    fx->gameObject->SetActive(true);
    // Read before any step: switching on must itself reset the time, or the burst at time 0 would
    // be missed.
    EXPECT_EQ(fx->PlaybackTime(), 0);
    game.Step();
    EXPECT_EQ(fx->ParticleCount(), 12);
}

TEST_F(ParticleTest, StopLetsParticlesFinishAndClearRemovesThem) {
    ParticleSystem* fx = Spawn(R"("rateOverTime": 50, "startLifetime": 0.5)");
    ASSERT_NE(fx, nullptr);
    game.Step(Frames(1));
    int before = fx->ParticleCount();
    // At 50 a second and 0.5 s each, about 25 particles are alive once births and deaths balance;
    // 15 leaves a margin.
    ASSERT_GT(before, 15);
    fx->Stop();
    game.Step();
    EXPECT_FALSE(fx->IsPlaying());
    EXPECT_GT(fx->ParticleCount(), 0) << "the ones in the air live on";
    EXPECT_LE(fx->ParticleCount(), before);
    // Longer than the 0.5 s lifetime, so even a particle born just before Stop has died.
    game.Step(Frames(0.6f));
    EXPECT_EQ(fx->ParticleCount(), 0);
    EXPECT_FALSE(fx->IsAlive());

    fx->Play();
    game.Step(Frames(0.3f));
    ASSERT_GT(fx->ParticleCount(), 0);
    fx->Clear();
    EXPECT_EQ(fx->ParticleCount(), 0);
    EXPECT_TRUE(fx->IsPlaying()) << "Clear alone does not stop emission";
    game.Step(Frames(0.2f));
    EXPECT_GT(fx->ParticleCount(), 0);
}

TEST_F(ParticleTest, AuthoredEventsCallPlayAndStop) {
    ParticleSystem* fx = Spawn(R"("playOnAwake": false, "rateOverTime": 30)");
    ASSERT_NE(fx, nullptr);
    game.Step(10);
    EXPECT_EQ(fx->ParticleCount(), 0);
    // Looks the methods up by name in the type's reflection data, so Play and Stop must stay
    // registered under these names. selfOf turns the component pointer into the form that call
    // takes.
    const TypeInfo& type = TypeOf<ParticleSystem>();
    const MethodInfo* play = type.FindMethod("Play");
    const MethodInfo* stop = type.FindMethod("Stop");
    ASSERT_NE(play, nullptr);
    ASSERT_NE(stop, nullptr);
    play->call(type.selfOf(fx), {});
    game.Step(Frames(0.5f));
    // About 15 are due after half a second at 30 a second.
    EXPECT_GT(fx->ParticleCount(), 10);
    stop->call(type.selfOf(fx), {});
    EXPECT_FALSE(fx->IsPlaying());
}

// Every vertex of one frame's quads, seen from a fixed camera.
std::vector<DynamicVertex> Quads(ParticleSystem& fx) {
    DrawList list;
    // glm's quaternion takes w first, so this is the identity rotation. A fixed view means any
    // difference between two results comes from the particles.
    fx.AppendGeometry(glm::quat(1, 0, 0, 0), {0, 0, -10}, list);
    return list.DynamicVertices();
}

TEST_F(ParticleTest, SameSeedSameParticlesOtherSeedOthers) {
    const char* fields = R"("rateOverTime": 40, "startSpeed": [1, 4], "startSize": [0.1, 0.5],
        "shape": "Cone", "angle": 40, "colorPalette": ["#FF0000", "#00FF00", "#0000FF"])";
    // Each run has its own engine and the same fields, so the seed is the only thing that varies.
    auto run = [&](uint64_t seed) {
        Engine e{EngineSettings{assets.Dir(), seed}};
        ParticleSystem* fx = Spawn(e, fields);
        e.Step(30);
        return Quads(*fx);
    };
    std::vector<DynamicVertex> a = run(11), b = run(11), c = run(12);
    // Without this, two empty lists would count as equal and the comparison would prove nothing.
    ASSERT_FALSE(a.empty());
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].color, b[i].color);
    }
    // Different counts already settle the matter. The loop then does not run at all, which also
    // keeps it from reading past the end of a shorter list.
    bool differs = a.size() != c.size();
    for (size_t i = 0; !differs && i < a.size(); ++i)
        differs = a[i].position != c[i].position;
    EXPECT_TRUE(differs);
}

TEST_F(ParticleTest, WorldSpaceStaysBehindLocalSpaceFollows) {
    for (const char* space : {"World", "Local"}) {
        SCOPED_TRACE(space);
        Engine e{EngineSettings{assets.Dir(), 5}};
        ParticleSystem* fx = Spawn(e, std::string(R"("simulationSpace": ")") + space +
                                          R"(", "rateOverTime": 0, "startSpeed": 0,
            "shape": "Point", "startLifetime": 10, "bursts": [{"time": 0, "count": 3}])");
        ASSERT_NE(fx, nullptr);
        e.Step();
        // Moved after the burst was emitted at the origin. With no speed and a point shape, only
        // the simulation space decides whether the particles stay at x 0 or move to x 5.
        fx->transform->SetPosition({5, 0, 0});
        e.Step();
        DrawList list;
        fx->AppendGeometry(glm::quat(1, 0, 0, 0), {0, 0, -10}, list);
        ASSERT_EQ(list.Dynamics().size(), 1u);
        float x = list.Dynamics()[0].center.x;
        EXPECT_NEAR(x, std::string(space) == "World" ? 0.0f : 5.0f, 1e-4f);
    }
}

TEST_F(ParticleTest, GravityPullsAndSizeAndColourRunOverTheLifetime) {
    ParticleSystem* fx = Spawn(R"("rateOverTime": 0, "startSpeed": 0, "shape": "Point",
        "gravityModifier": 1, "startLifetime": 2, "startSize": 1, "sizeOverLifetime": [1, 0],
        "startColor": "#FFFFFF", "endColor": "#FFFFFF00", "bursts": [{"time": 0, "count": 1}])");
    ASSERT_NE(fx, nullptr);
    game.Step(Frames(1) + 1);  // the burst's frame, then one second
    std::vector<DynamicVertex> quad = Quads(*fx);
    ASSERT_EQ(quad.size(), 4u);
    // Corners 0 and 2 are opposite each other, so their midpoint is the particle's position.
    glm::vec3 center = (quad[0].position + quad[2].position) * 0.5f;
    // Half of 9.81 is a fall of about 4.9; the allowance covers moving in whole frames.
    EXPECT_NEAR(center.y, -0.5f * 9.81f, 0.2f);  // half g t^2 after one second
    // Halfway through its life the size has gone from 1 to 0.5, and the diagonal of that square is
    // about 0.707.
    EXPECT_NEAR(glm::length(quad[2].position - quad[0].position), std::sqrt(2.0f) * 0.5f, 0.02f);
    // Alpha runs from opaque to clear, so halfway it is near 128 of 255.
    EXPECT_NEAR(quad[0].color.a, 128, 3);
}

struct BadCase {
    const char* fields;
    const char* fragment;
};

// ParticleTest supplies the engine and the assets folder. It is not a parameterised fixture
// itself, so the interface class is added to provide GetParam.
class ParticleBadData : public ParticleTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(ParticleBadData, IsRefusedByTheLoaderWithOneMessageNamingTheField) {
    // The fixed part is valid, so the fields of the case are the one thing wrong. The case with a
    // rate of -5 repeats rateOverTime and expects the later value to be the one reported.
    assets.Write("prefabs/bad.json", std::string(R"({"root": {"name": "Effect", "components": [
                     {"type": "ParticleSystem", "rateOverTime": 10, )") +
                                         GetParam().fields + "}]}}");
    std::vector<std::string> errors = SceneBuilder::CheckPrefab(game, "bad");
    // Exactly one error: a bad value must not set off further complaints.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(GetParam().fragment), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("Effect"), std::string::npos) << errors[0];
    LogCapture log;
    // Building the prefab must refuse the same data, giving null and not a half-made object.
    EXPECT_EQ(SceneBuilder::InstantiatePrefab(game, "bad"), nullptr);
}

// Each fragment is matched anywhere in the message, so it can hold the field, the value and the
// limit, or only the first part of them.
INSTANTIATE_TEST_SUITE_P(
    Values, ParticleBadData,
    ::testing::Values(BadCase{R"("startLifetime": -1)", "startLifetime -1 must be above 0"},
                      BadCase{R"("startLifetime": [2, 1])",
                              "startLifetime [2, 1] has its min above its max"},
                      BadCase{R"("rateOverTime": -5)", "rateOverTime -5 must be 0 or more"},
                      BadCase{R"("startSize": -0.2)", "startSize -0.2 must be at least 0"},
                      BadCase{R"("maxParticles": 0)", "maxParticles 0 must be 1 to 10000"},
                      BadCase{R"("maxParticles": 50000000)", "maxParticles 50000000"},
                      BadCase{R"("duration": 0)", "duration 0 must be above 0"},
                      BadCase{R"("bursts": [{"time": 5, "count": 3}])", "bursts[0].time 5"},
                      BadCase{R"("angle": 270)", "angle 270 must be 0 to 180"}));

}  // namespace

namespace {

TEST_F(ParticleTest, ASystemMadeInCodeWithBadValuesSaysSoAndStaysEmpty) {
    LogCapture log;
    GameObject* object = game.CreateGameObject("Sparks");
    object->SetActive(false);
    auto* fx = object->AddComponent<ParticleSystem>();
    fx->startLifetime = -1;
    fx->maxParticles = 0;
    // Switching on wakes the system, and that is when its fields are checked. They were set in
    // code, so the prefab loader never saw them.
    object->SetActive(true);
    game.Step(30);
    EXPECT_FALSE(fx->IsValid());
    EXPECT_EQ(fx->ParticleCount(), 0);
    // One report for the whole run, although two fields are wrong and 30 frames have passed.
    EXPECT_EQ(log.Count("ParticleSystem on 'Sparks'"), 1);
    EXPECT_TRUE(log.ContainsError("startLifetime -1 must be above 0"));
    EXPECT_TRUE(log.ContainsError("maxParticles 0 must be 1 to 10000"));
}

}  // namespace

namespace {

// The shipped effects load, play and, when they are one-shots, die out.
TEST(ShippedEffects, EveryEffectLoadsPlaysAndOneShotsEnd) {
    // Default settings, so the effects come from the real assets folder and not from a temporary
    // one.
    Engine game;
    std::filesystem::path folder = std::filesystem::path(game.AssetsDir()) / "prefabs/effects";
    int checked = 0;
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
        std::string name = "effects/" + file.path().stem().string();
        SCOPED_TRACE(name);
        EXPECT_TRUE(SceneBuilder::CheckPrefab(game, name).empty());
        GameObject* effect = SceneBuilder::InstantiatePrefab(game, name);
        ASSERT_NE(effect, nullptr);
        std::vector<ParticleSystem*> systems = effect->GetComponentsInChildren<ParticleSystem>();
        ASSERT_FALSE(systems.empty());
        // Holds each system's highest count over the 60 frames. A short burst may be gone by the
        // last frame, so a single look at the end could miss it.
        std::vector<int> most(systems.size(), 0);
        for (int frame = 0; frame < 60; ++frame) {
            game.Step();
            for (size_t i = 0; i < systems.size(); ++i)
                most[i] = std::max(most[i], systems[i]->ParticleCount());
        }
        bool loops = false;
        for (size_t i = 0; i < systems.size(); ++i) {
            EXPECT_TRUE(systems[i]->IsValid());
            EXPECT_GT(most[i], 0) << systems[i]->gameObject->Path();
            loops = loops || systems[i]->looping;
        }
        // Eight more seconds for the one-shots to die out, so an effect that takes longer fails
        // here. Looping systems must still be alive, each judged by its own flag.
        game.Step(Frames(8));
        for (ParticleSystem* fx : systems)
            EXPECT_EQ(fx->IsAlive(), loops && fx->looping) << fx->gameObject->Path();
        // The engine is shared by all the effects, so each one is destroyed before the next is
        // loaded.
        game.Destroy(effect);
        ++checked;
    }
    // Guards against a folder with few or no effects, where the loop would pass without checking
    // much.
    EXPECT_GE(checked, 10);
}

}  // namespace
