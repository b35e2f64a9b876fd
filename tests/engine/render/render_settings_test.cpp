// Render settings scene by scene: a level loaded over the main scene brings its own sky,
// ambient light, fog and sun, and when it unloads the main scene's dusk comes back whole.
#include "engine/render/render_settings.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/type_of.h"
#include "engine/render/light.h"
#include "engine/render/render_module.h"
#include "support/temp_assets.h"

namespace {

using engine::Environment;
using engine::LoadSceneMode;

// Like a level's lighting script: on its first frame it sets its scene's sky colours.
class LevelLighting : public engine::Behaviour {
  public:
    // White unless the scene file gives a colour, which it does through the names listed in
    // Reflect.
    glm::vec4 sceneColor{1};
    glm::vec4 fogColor{1};
    void Start() override {
        // A reference to the settings kept for this object's own scene. Writing through it is what
        // ties the colours to the level, so they leave when it unloads.
        Environment& settings =
            engine::RenderSettings::ForScene(GetEngine(), *gameObject->GetScene());
        settings.ambientSkyColor = sceneColor;
        settings.fogColor = fogColor;
    }
    // These names must match the keys used in kScriptedLevel.
    static void Reflect(engine::Reflector<LevelLighting>& r) {
        r.Field("sceneColor", &LevelLighting::sceneColor)
            .Field("fogColor", &LevelLighting::fogColor);
    }
};

constexpr const char* kMain = R"({"objects": [
    {"id": "env", "name": "Environment", "components": [
        {"type": "RenderSettings", "ambientSkyColor": "#7A6A96", "fog": true,
         "fogColor": "#C98572", "fogStartDistance": 95, "fogEndDistance": 340}]},
    {"id": "sun", "name": "Sun", "components": [
        {"type": "Light", "lightType": "Directional", "intensity": 1.15}]}
]})";

// Noon, with a sun dimmer than the main scene's dusk sun.
constexpr const char* kLitLevel = R"({"objects": [
    {"id": "env", "name": "LevelEnvironment", "components": [
        {"type": "RenderSettings", "ambientSkyColor": "#FFFFFF", "fog": false}]},
    {"id": "sun", "name": "LevelSun", "components": [
        {"type": "Light", "lightType": "Directional", "intensity": 0.5}]}
]})";

// Has neither a RenderSettings component nor a light, so its settings come about only through the
// script, and fields the script leaves alone show the scene beneath.
constexpr const char* kScriptedLevel = R"({"objects": [
    {"id": "lights", "name": "Lighting", "components": [
        {"type": "LevelLighting", "sceneColor": "#204060", "fogColor": "#102030"}]}
]})";

// SetUp starts the main scene and remembers its settings. Tests then load levels on top with Load,
// remove them with Unload, and call ExpectDusk to see that nothing was left behind.
class RenderSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        assets.Write("build.json", R"({"scenes": ["main", "lit", "scripted"]})");
        assets.Write("scenes/main.json", kMain);
        assets.Write("scenes/lit.json", kLitLevel);
        assets.Write("scenes/scripted.json", kScriptedLevel);
        engine::EngineSettings settings;
        settings.assetsDir = assets.Dir();
        run = std::make_unique<engine::Engine>(settings);
        // Fetched before the first scene loads, so the module is there when that scene's settings
        // and light appear. The engine owns it, and the pointer is good only while run lives.
        module = &run->GetOrAddModule<engine::RenderModule>();
        ASSERT_TRUE(run->scenes.LoadBuildOrder(nullptr));
        ASSERT_TRUE(run->scenes.LoadScene("main"));
        run->Step(2);
        // A copy, since Settings() reports whatever is in force at the moment and changes with
        // each level. Taken after two frames, once the main scene is up.
        dusk = module->Settings();
    }
    void Load(const char* level) {
        // Additive keeps the main scene loaded underneath; the two steps let a level's Start run
        // before the test looks.
        ASSERT_TRUE(run->scenes.LoadScene(level, LoadSceneMode::Additive));
        run->Step(2);
    }
    void Unload(const char* level) {
        // A result other than null shows that the unload was accepted; the steps below let it
        // finish.
        ASSERT_NE(run->scenes.UnloadSceneAsync(level), nullptr);
        run->Step(2);
    }
    std::string SunName() {
        const engine::Light* sun = module->Sun();
        // A missing sun becomes a readable name, so a failed comparison says so instead of
        // following a null pointer.
        return sun != nullptr ? sun->gameObject->Name() : "(none)";
    }
    // Checks the fields that the levels change, plus the sun. The lit level turns fog off, so fog
    // being on again shows that its settings have gone.
    void ExpectDusk() {
        const Environment& now = module->Settings();
        EXPECT_EQ(now.ambientSkyColor, dusk.ambientSkyColor);
        EXPECT_EQ(now.fogColor, dusk.fogColor);
        EXPECT_TRUE(now.fog);
        EXPECT_EQ(SunName(), "Sun");
    }

    cqtest::TempAssets assets;
    std::unique_ptr<engine::Engine> run;
    engine::RenderModule* module = nullptr;
    Environment dusk;
};

TEST_F(RenderSettingsTest, ALevelOnTopBringsItsOwnSettingsAndSunAndTakesThemAway) {
    // The hex pairs of #7A6A96 divided by 255, with alpha 1 where none is given. Makes sure the
    // starting point is the main scene's before anything is loaded over it.
    ASSERT_EQ(dusk.ambientSkyColor, glm::vec4(0x7A / 255.0f, 0x6A / 255.0f, 0x96 / 255.0f, 1));
    EXPECT_EQ(SunName(), "Sun");

    Load("lit");
    EXPECT_EQ(module->Settings().ambientSkyColor, glm::vec4(1));
    EXPECT_FALSE(module->Settings().fog);
    // 0.5 wins over 1.15, so the scene a light belongs to counts before its intensity.
    EXPECT_EQ(SunName(), "LevelSun") << "the level's sun, though the main one is brighter";

    // The main scene switching its dressing off and on under the level changes nothing.
    engine::GameObject* mainEnvironment = run->Find("Environment");
    mainEnvironment->SetActive(false);
    run->Step();
    // Coming back last must not lift the main scene's settings above those of the level loaded
    // over it.
    mainEnvironment->SetActive(true);
    run->Step();
    EXPECT_EQ(module->Settings().ambientSkyColor, glm::vec4(1));

    Unload("lit");
    ExpectDusk();
}

TEST_F(RenderSettingsTest, LightingSetByALevelScriptGoesWithTheLevel) {
    Load("scripted");
    const Environment level = module->Settings();  // a copy: it goes with the level
    EXPECT_EQ(level.ambientSkyColor, glm::vec4(0x20 / 255.0f, 0x40 / 255.0f, 0x60 / 255.0f, 1));
    EXPECT_EQ(level.fogColor, glm::vec4(0x10 / 255.0f, 0x20 / 255.0f, 0x30 / 255.0f, 1));
    EXPECT_TRUE(level.fog) << "what the level leaves alone comes from the scene beneath";
    EXPECT_EQ(level.fogEndDistance, dusk.fogEndDistance);
    EXPECT_EQ(SunName(), "Sun") << "a level without a sun keeps the main scene's";

    Unload("scripted");
    ExpectDusk();

    Load("scripted");  // and again: the level's lighting is made afresh
    // The level was unloaded in between, so this compares with the copy taken the first time.
    EXPECT_EQ(module->Settings().fogColor, level.fogColor);
    Unload("scripted");
    ExpectDusk();
}

TEST_F(RenderSettingsTest, TwoLevelsStackAndUnloadInAnyOrder) {
    Load("lit");
    Load("scripted");
    EXPECT_EQ(module->Settings().fogColor,
              glm::vec4(0x10 / 255.0f, 0x20 / 255.0f, 0x30 / 255.0f, 1));
    EXPECT_FALSE(module->Settings().fog) << "based on the lit level beneath it";
    // The scripted level has no light, so the sun comes from the nearest level below that has one.
    EXPECT_EQ(SunName(), "LevelSun");
    // Takes the lower level out from under the upper one, whose own fog colour must survive.
    Unload("lit");
    EXPECT_EQ(module->Settings().fogColor,
              glm::vec4(0x10 / 255.0f, 0x20 / 255.0f, 0x30 / 255.0f, 1));
    Unload("scripted");
    ExpectDusk();
}

TEST_F(RenderSettingsTest, CurrentChangesTheSettingsInForce) {
    Load("lit");
    // Current hands out the settings of the level on top by reference, so the write lands in that
    // level's component, as the next check shows. The main scene's component is untouched, and
    // dusk returns after the unload.
    engine::RenderSettings::Current(*run).fogColor = glm::vec4(0, 0, 1, 1);
    EXPECT_EQ(run->Find("LevelEnvironment")->GetComponent<engine::RenderSettings>()->fogColor,
              glm::vec4(0, 0, 1, 1));
    Unload("lit");
    ExpectDusk();
}

}  // namespace

// Lets the loader make the LevelLighting that kScriptedLevel names.
CQ_REGISTER_COMPONENT(LevelLighting)
