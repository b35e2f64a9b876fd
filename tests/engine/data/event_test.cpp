// Events: listeners in code and listeners wired in scene data.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/event.h"
#include "engine/core/log.h"
#include "support/temp_assets.h"

namespace {

// The target of the wiring. Scene data can call just the methods named in Reflect, and the order
// in which they are listed there is the order shown in the error message "methods: Toggle,
// SetLevel".
class Lamp : public engine::Behaviour {
  public:
    int switches = 0;
    // Starts at -1, a value no test sends, so a level that arrived can be told from none.
    int lastLevel = -1;
    void Toggle() { ++switches; }
    void SetLevel(int level) { lastLevel = level; }
    static void Reflect(engine::Reflector<Lamp>& r) {
        r.Method("Toggle", &Lamp::Toggle).Method("SetLevel", &Lamp::SetLevel);
    }
};

class Switch : public engine::Behaviour {
  public:
    // Carries no argument, so a listener whose method needs one must get it from "arg" in the
    // data. onLevel passes an int, which can fill that place.
    engine::Event<> onPress;
    engine::Event<int> onLevel;
    static void Reflect(engine::Reflector<Switch>& r) {
        r.Field("onPress", &Switch::onPress).Field("onLevel", &Switch::onLevel);
    }
};
}  // namespace
CQ_REGISTER_COMPONENT(Lamp)
CQ_REGISTER_COMPONENT(Switch)

namespace {

// The first Invoke runs both listeners, 1 + 10 = 11, although the first one removes itself while
// the event is still going through its list. The second Invoke finds only the other listener and
// adds 10, which makes 21.
TEST(Event, RuntimeListenersCanRemoveThemselvesWhileRunning) {
    engine::Event<int> event;
    int sum = 0;
    // Declared before the listener because the lambda captures it by reference. It gets its value
    // when AddListener returns, and the lambda reads it later, during Invoke.
    int id = 0;
    id = event.AddListener([&](int v) {
        sum += v;
        event.RemoveListener(id);
    });
    event.AddListener([&](int v) { sum += 10 * v; });
    event.Invoke(1);
    event.Invoke(1);
    EXPECT_EQ(sum, 1 + 10 + 10);
    EXPECT_EQ(event.ListenerCount(), 1u);
}

class WiredEvents : public ::testing::Test {
  public:
    cqtest::TempAssets assets;
    std::unique_ptr<engine::Engine> engine;
    void SetUp() override {
        engine::EngineSettings settings;
        settings.assetsDir = assets.Dir();
        engine = std::make_unique<engine::Engine>(settings);
    }
    // COMPONENTS is pasted behind the Switch's type as raw JSON fields. The result of LoadScene is
    // not used: whether the scene was accepted shows only after the step, by its being there or
    // not. Wiring names the lamp by its id "lamp", while Find in the tests uses its name "Lamp".
    bool Load(const std::string& components) {
        assets.Write(
            "scenes/room.json",
            R"({"objects": [{"id": "lamp", "name": "Lamp", "components": [{"type": "Lamp"}]},
            {"name": "Switch", "components": [{"type": "Switch", )" +
                components + "}]}]}");
        engine->scenes.LoadScene("room");
        engine->Step();
        return engine->scenes.GetSceneByName("room") != nullptr;
    }
};

TEST_F(WiredEvents, PersistentListenersCallTheirTargets) {
    ASSERT_TRUE(Load(R"("onPress": [{"target": "lamp", "component": "Lamp", "method": "Toggle"},
                                     {"target": "lamp", "component": "Lamp", "method": "SetLevel", "arg": 3}],
                        "onLevel": [{"target": "lamp", "component": "Lamp", "method": "SetLevel"}])"));
    auto* lamp = engine->Find("Lamp")->GetComponent<Lamp>();
    auto* sw = engine->Find("Switch")->GetComponent<Switch>();
    sw->onPress.Invoke();
    EXPECT_EQ(lamp->switches, 1);
    EXPECT_EQ(lamp->lastLevel, 3) << "fixed argument from data";
    // This listener has no "arg" in the data, so the 7 given to Invoke is passed on to SetLevel.
    sw->onLevel.Invoke(7);
    EXPECT_EQ(lamp->lastLevel, 7) << "the event's own argument";
    // A copy's listeners point at the copy's targets when those are inside the copy, and
    // stay on the original target otherwise.
    engine::GameObject* copy = engine->Instantiate(*sw->gameObject);
    // The copy holds the Switch object alone, so the lamp lies outside it and the copied listener
    // still calls the same lamp: one switch from the first press, a second from this one.
    copy->GetComponent<Switch>()->onPress.Invoke();
    EXPECT_EQ(lamp->switches, 2);
}

// "GameObject" stands where a component type is expected, which lets data reach the object itself.
// Both listeners bring their own "arg", false and true.
TEST_F(WiredEvents, ListenersSwitchObjectsOnAndOff) {
    ASSERT_TRUE(Load(
        R"("onPress": [{"target": "lamp", "component": "GameObject", "method": "SetActive", "arg": false}],
                        "onLevel": [{"target": "lamp", "component": "GameObject", "method": "SetActive", "arg": true}])"));
    engine::GameObject* lamp = engine->Find("Lamp");
    auto* sw = engine->Find("Switch")->GetComponent<Switch>();
    sw->onPress.Invoke();
    EXPECT_FALSE(lamp->ActiveSelf());
    sw->onLevel.Invoke(1);
    EXPECT_TRUE(lamp->ActiveSelf());
    // Once the object is gone the listener is skipped.
    engine->Destroy(lamp);
    // Lets the destruction take effect before the next press. The lamp pointer must not be used
    // from here on.
    engine->Step();
    // There is nothing to compare: the test passes if the call returns without touching the
    // destroyed object.
    sw->onPress.Invoke();
}

TEST_F(WiredEvents, BadWiringIsRefused) {
    struct Case {
        const char* field;
        const char* error;
    };
    // The cases cover an unknown method, an argument that is missing or not wanted, an unknown
    // target, and a type without methods. Switch reflects two fields but no method, hence "Switch
    // has no method". For GameObject the message lists SetActive alone, so Destroy cannot be
    // wired.
    const Case cases[] = {
        {R"("onPress": [{"target": "lamp", "component": "Lamp", "method": "Explode"}])",
         "Lamp has no method \"Explode\" (methods: Toggle, SetLevel)"},
        {R"("onPress": [{"target": "lamp", "component": "Lamp", "method": "SetLevel"}])",
         "Lamp.SetLevel needs an \"arg\""},
        {R"("onPress": [{"target": "lamp", "component": "Lamp", "method": "Toggle", "arg": 1}])",
         "does not take the argument 1"},
        {R"("onPress": [{"target": "nobody", "component": "Lamp", "method": "Toggle"}])",
         "no object with id \"nobody\""},
        {R"("onPress": [{"target": "lamp", "component": "Switch", "method": "Toggle"}])",
         "Switch has no method"},
        {R"("onPress": [{"target": "lamp", "component": "GameObject", "method": "Destroy"}])",
         "GameObject has no method \"Destroy\" (methods: SetActive)"},
        {R"("onPress": [{"target": "lamp", "component": "GameObject", "method": "SetActive"}])",
         "GameObject.SetActive needs an \"arg\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        engine::LogCapture log;
        // False means the scene as a whole was refused, so one bad listener is enough to stop it
        // and the next case starts with no room loaded.
        EXPECT_FALSE(Load(c.field));
        EXPECT_TRUE(log.ContainsError(c.error));
    }
}

}  // namespace
