// Named particle effects spawned for a time, and a level's lighting with its night switch.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_module.h"
#include "engine/render/render_settings.h"
#include "game/presentation/lightning_setting.h"
#include "game/presentation/particle_manager.h"
#include "tests/game/game_fixture.h"

namespace {

using game::LightningSetting;
using game::ParticleManager;

// Writes small scenes as JSON, loads them into a running engine and checks what the particle
// manager and the lighting do as scenes come and go. Each fixture adds the render module and
// writes its scene before StartWith(), then loads. Spawned effects are found as "(Clone)" roots of
// the active scene, while their switched-off templates stay below the manager. The test of bad
// data builds an engine of its own, because there the manager must fail to load.
constexpr const char* kEffectsScene = R"({"objects": [
    {"id": "particles", "name": "Particles", "components": [
        {"type": "ParticleManager", "particleContainer": [
            {"name": "HitCar", "particle": "hit"},
            {"name": "TruckBlast", "particle": "blast"}]}],
     "children": [
        {"id": "hit", "name": "HitTemplate", "active": false, "rotation": [0, 90, 0]},
        {"id": "blast", "name": "BlastTemplate", "active": false, "components": [
            {"type": "ParticleSystem", "looping": false, "rateOverTime": 0}], "children": [
            {"name": "Sparks", "active": false, "components": [
                {"type": "ParticleSystem", "looping": false, "rateOverTime": 0}]}]}]}]})";

class Particles : public gametest::GameTest {
  public:
    // The step after loading comes before any test reads ParticleManager::Instance.
    Particles() {
        run->AddModule<engine::RenderModule>();
        WriteScene("effects", kEffectsScene);
        StartWith();
        run->scenes.LoadScene("effects");
        run->Step();
    }
    int Count(const std::string& name) {
        int count = 0;
        // The conditional covers the whole "name matches and active" test, so a root adds one or
        // nothing. Children are not visited, so an effect must be spawned as a root to be counted.
        for (const auto& root : run->scenes.GetActiveScene()->Roots())
            count += root->Name() == name && root->ActiveInHierarchy() ? 1 : 0;
        return count;
    }
    void RunSeconds(float seconds) {
        // Adding a half rounds to the nearest frame, so a product just under a whole number does
        // not lose one: 1.8 s gives 108 frames.
        for (int frame = 0; frame < static_cast<int>(seconds * 60 + 0.5f); ++frame)
            run->Step();
    }
};

TEST_F(Particles, TwoSpawnsInOneFrameAreTwoEffectsEachGoneAfterItsTime) {
    ParticleManager* manager = ParticleManager::Instance.Get();
    ASSERT_NE(manager, nullptr);
    engine::GameObject* first = manager->SpawnParticle("HitCar", {1, 2, 3}, 2);
    // The same name in the same frame must give a second object, not move or restart the first.
    engine::GameObject* second = manager->SpawnParticle("HitCar", {-4, 0, 0}, 2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->transform->Position(), glm::vec3(1, 2, 3));
    EXPECT_NEAR(first->transform->EulerAngles().y, 90, 0.01f);  // the template's rotation
    run->Step();
    EXPECT_EQ(Count("HitTemplate(Clone)"), 2);
    RunSeconds(1.8f);
    EXPECT_EQ(Count("HitTemplate(Clone)"), 2);
    // So far 1 + 108 = 109 frames have run, about 1.82 s of the 2 s lifetime. These 24 more make
    // 133, about 2.22 s, so both effects must be gone.
    RunSeconds(0.4f);
    EXPECT_EQ(Count("HitTemplate(Clone)"), 0);
}

TEST_F(Particles, ANameWithNoEffectSpawnsNothing) {
    // Names are matched by exact case: "hitcar" does not find "HitCar".
    EXPECT_EQ(ParticleManager::Instance->SpawnParticle("hitcar", {0, 0, 0}, 2), nullptr);
    EXPECT_EQ(ParticleManager::Instance->SpawnParticle("", {0, 0, 0}, 2), nullptr);
}

TEST_F(Particles, TheMaterialFormDrawsEveryParticleSystemWithIt) {
    auto material = std::make_shared<engine::Material>();
    engine::GameObject* effect =
        ParticleManager::Instance->SpawnParticle("TruckBlast", {0, 0, 0}, material, 10);
    ASSERT_NE(effect, nullptr);
    // The true also collects inactive objects; without it the Sparks child would be missed.
    auto systems = effect->GetComponentsInChildren<engine::ParticleSystem>(true);
    ASSERT_EQ(systems.size(), 2u);  // the effect's own and its switched-off child's
    for (engine::ParticleSystem* system : systems)
        EXPECT_EQ(system->material.Get(), material.get()) << system->gameObject->Name();
    // The template keeps its own look for the next plain spawn.
    engine::GameObject* plain = ParticleManager::Instance->SpawnParticle("TruckBlast", {}, 10);
    for (engine::ParticleSystem* system :
         plain->GetComponentsInChildren<engine::ParticleSystem>(true))
        EXPECT_NE(system->material.Get(), material.get()) << system->gameObject->Name();
}

TEST_F(Particles, TheFirstManagerKeepsTheNameUntilItIsGone) {
    ParticleManager* first = ParticleManager::Instance.Get();
    WriteScene("more", kEffectsScene);
    // Additive loading keeps the first scene, so two managers exist at once and the later one must
    // not take over Instance.
    run->scenes.LoadScene("more", engine::LoadSceneMode::Additive);
    run->Step();
    EXPECT_EQ(ParticleManager::Instance.Get(), first);
    run->scenes.UnloadSceneAsync("effects");
    RunSeconds(0.1f);
    // The second scene's manager is still loaded but does not move up: once the first is gone,
    // Instance is null.
    EXPECT_EQ(ParticleManager::Instance.Get(), nullptr);
}

TEST(ParticleManagerData, EffectsWithoutANameOrListedTwiceAreRefused) {
    cqtest::TempAssets assets;
    // Entry 0 has an empty name, entry 1 a null particle, and entries 2 and 3 share the name Dust.
    // Errors count entries from zero and blame the repeat, hence index 3 in the expected text.
    assets.Write("scenes/bad.json", R"({"objects": [
        {"id": "fx", "name": "Fx", "active": false},
        {"name": "Particles", "components": [{"type": "ParticleManager", "particleContainer": [
            {"name": "", "particle": "fx"}, {"name": "HitCar", "particle": null},
            {"name": "Dust", "particle": "fx"}, {"name": "Dust", "particle": "fx"}]}]}]})");
    engine::EngineSettings settings;
    settings.assetsDir = assets.Dir();
    engine::Engine run(settings);
    // Must exist before LoadScene(), whose complaints it collects.
    engine::LogCapture log;
    run.scenes.LoadScene("bad");
    run.Step();
    std::string text;
    for (const engine::LogLine& line : log.lines)
        text += line.text + "\n";
    EXPECT_NE(text.find("ParticleManager.particleContainer[0].name"), std::string::npos) << text;
    EXPECT_NE(text.find("ParticleManager.particleContainer[3].name: \"Dust\" is listed twice"),
              std::string::npos)
        << text;
    // One bad entry refuses the whole component, even though the first Dust entry is valid by
    // itself.
    EXPECT_EQ(run.FindObjectOfType<ParticleManager>(), nullptr);
}

constexpr const char* kNightLevel = R"({"objects": [
    {"name": "Lighting", "components": [{"type": "LightningSetting", "nightTheme": true,
        "sceneColor": "#202840", "fogColor": "#101820"}]}]})";

class Lighting : public gametest::GameTest {
  public:
    // The main scene is loaded first, so the night level comes on top of it and there is lighting
    // to return to.
    Lighting() {
        run->AddModule<engine::RenderModule>();
        WriteScene("night", kNightLevel);
        StartWith();
        LoadMainScene();
    }
};

TEST_F(Lighting, ALevelsLightingIsInForceWhileItIsLoadedAndGoesWithIt) {
    // A copy, not a reference, because it is compared after the night level has come and gone.
    glm::vec4 mainAmbient = engine::RenderSettings::Current(*run).ambientSkyColor;
    EXPECT_FALSE(LightningSetting::IsNight());
    run->scenes.LoadScene("night", engine::LoadSceneMode::Additive);
    run->Step();
    run->Step();
    EXPECT_TRUE(LightningSetting::IsNight());
    const engine::Environment& inForce = engine::RenderSettings::Current(*run);
    // The red of "#202840" and the blue of "#101820" are both hex 20, so each is 32 / 255, about
    // 0.125. The colours thus arrive as written, merely scaled to the range 0 to 1.
    EXPECT_NEAR(inForce.ambientSkyColor.r, 0x20 / 255.0f, 1e-3f);
    EXPECT_NEAR(inForce.fogColor.b, 0x20 / 255.0f, 1e-3f);
    run->scenes.UnloadSceneAsync("night");
    // Unloading is asynchronous, so some frames pass before the main scene's lighting is expected
    // back.
    for (int i = 0; i < 5; ++i)
        run->Step();
    EXPECT_FALSE(LightningSetting::IsNight());
    // Compared exactly, with no tolerance: the old ambient colour must return unchanged.
    EXPECT_EQ(engine::RenderSettings::Current(*run).ambientSkyColor, mainAmbient);
}

}  // namespace
