// A behaviour authored with "enabled": false starts switched off: it wakes, but gets no
// OnEnable or Start until switched on; copies keep the switch and dumps show it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/type_of.h"
#include "engine/data/dump.h"
#include "engine/data/scene_builder.h"
#include "support/temp_assets.h"

namespace {

// Records its lifecycle calls in order.
class Switchable : public engine::Behaviour {
  public:
    // Holds the full history since the object was made and is never cleared, so the tests compare
    // whole lists and would notice a repeated or misplaced call.
    std::vector<std::string> calls;
    void Awake() override { calls.push_back("Awake"); }
    void OnEnable() override { calls.push_back("OnEnable"); }
    void Start() override { calls.push_back("Start"); }
    void OnDisable() override { calls.push_back("OnDisable"); }
};

}  // namespace
CQ_REGISTER_COMPONENT(Switchable)

namespace {

using Calls = std::vector<std::string>;

class EnabledField : public ::testing::Test {
  public:
    cqtest::TempAssets assets;
    std::unique_ptr<engine::Engine> engine;

    // Four objects cover the ways to set the switch: off in the scene, left at its default, off in
    // the prefab but overridden to on, and off as the prefab has it. The steps at the end give
    // Start its chance to run before a test looks.
    void SetUp() override {
        assets.Write("build.json", R"({"scenes": ["yard"]})");
        assets.Write("prefabs/lamp.json", R"({"root": {"name": "Lamp", "components": [
            {"type": "Switchable", "enabled": false}]}})");
        assets.Write("scenes/yard.json", R"({"objects": [
            {"name": "Off", "components": [{"type": "Switchable", "enabled": false}]},
            {"name": "On", "components": [{"type": "Switchable"}]},
            {"prefab": "lamp", "id": "lit", "name": "LitLamp",
             "overrides": {"": {"Switchable": {"enabled": true}}}},
            {"prefab": "lamp", "id": "dark", "name": "DarkLamp"}]})");
        engine::EngineSettings settings;
        settings.assetsDir = assets.Dir();
        engine = std::make_unique<engine::Engine>(settings);
        ASSERT_TRUE(engine->scenes.LoadBuildOrder(nullptr));
        ASSERT_TRUE(engine->scenes.LoadScene("yard"));
        engine->Step(2);
    }
    void TearDown() override { engine.reset(); }

    // The object must exist and carry a Switchable, because the result of Find is used without a
    // null check.
    Switchable* On(const char* object) { return engine->Find(object)->GetComponent<Switchable>(); }
};

TEST_F(EnabledField, AuthoredOffWakesButNeitherEnablesNorStarts) {
    EXPECT_EQ(On("Off")->calls, Calls{"Awake"});
    EXPECT_FALSE(On("Off")->IsEnabled());
    EXPECT_EQ(On("On")->calls, (Calls{"Awake", "OnEnable", "Start"}));
    EXPECT_EQ(On("DarkLamp")->calls, Calls{"Awake"}) << "from the prefab";
    EXPECT_EQ(On("LitLamp")->calls, (Calls{"Awake", "OnEnable", "Start"})) << "overridden";

    // Switching on late adds OnEnable and Start to the one Awake already recorded. Awake must not
    // come a second time.
    On("Off")->SetEnabled(true);
    engine->Step();
    EXPECT_EQ(On("Off")->calls, (Calls{"Awake", "OnEnable", "Start"}));
}

TEST_F(EnabledField, InstantiateCopiesTheSwitchAndTheDumpShowsIt) {
    // The copy is expected to hold a single "Awake", its own. Had the source's recorded calls been
    // copied along, the list would read Awake, Awake.
    engine::GameObject* copy = engine->Instantiate(*engine->Find("Off"));
    engine->Step();
    auto* switched = copy->GetComponent<Switchable>();
    EXPECT_FALSE(switched->IsEnabled());
    EXPECT_EQ(switched->calls, Calls{"Awake"});

    const engine::Json dump = engine::DumpObject(*engine->Find("Off"));
    ASSERT_EQ(dump["components"].size(), 1u);
    EXPECT_EQ(dump["components"][0]["enabled"], false);
    // The dump reports two things: the behaviour's own switch, and whether it is in effect given
    // its object's state too. Here both agree, since the objects are active.
    EXPECT_EQ(dump["components"][0]["activeAndEnabled"], false);
    const engine::Json on = engine::DumpObject(*engine->Find("On"));
    EXPECT_EQ(on["components"][0]["enabled"], true);
    EXPECT_EQ(on["components"][0]["activeAndEnabled"], true);

    // A prefab built in code keeps its authored switch too.
    engine::GameObject* lamp = engine::SceneBuilder::InstantiatePrefab(*engine, "lamp");
    ASSERT_NE(lamp, nullptr);
    // Without a step, a missing OnEnable or Start would prove nothing, as they might just not have
    // been due yet.
    engine->Step();
    EXPECT_EQ(lamp->GetComponent<Switchable>()->calls, Calls{"Awake"});
}

}  // namespace
