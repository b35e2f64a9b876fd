// Values that load but cannot work (a zero radius, a negative duration) are refused by the
// scene loader with the file, object and field, before anything wakes.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/type_of.h"
#include "engine/data/check_data.h"
#include "engine/data/scene_builder.h"
#include "engine/physics/physics_module.h"
#include "engine/platform/asset_name_resolver.h"
#include "support/temp_assets.h"

namespace {

// Sits beside the component under test and counts wakes, so a test sees whether any
// object of a refused scene woke.
class WakeProbe : public engine::Behaviour {
  public:
    // One counter for all probes of all scenes. It is static, so it outlives each test's engine
    // and SetUp must set it back to zero.
    static inline int awakes = 0;
    void Awake() override { ++awakes; }
};

}  // namespace
// Makes the probe known to the scene loader, so that "type": "WakeProbe" in the JSON text below
// finds this class.
CQ_REGISTER_COMPONENT(WakeProbe)

namespace {

class ComponentChecks : public ::testing::Test {
  public:
    cqtest::TempAssets assets;
    std::unique_ptr<engine::Engine> engine;

    // The files are on disk before the engine reads the build order from them. The cart prefab is
    // sound in itself, so any complaint about its wheel must come from an override.
    void SetUp() override {
        assets.Write("build.json", R"({"scenes": ["bad"]})");
        assets.Write("scenes/bad.json", R"({"objects": []})");  // each test writes its own
        // A cart with one wheel, for overrides from a scene.
        assets.Write("prefabs/cart.json", R"({"root": {"name": "Cart", "components": [
            {"type": "Rigidbody", "mass": 200}],
            "children": [{"name": "Wheel", "position": [0, -0.5, 1],
                          "components": [{"type": "WheelCollider", "radius": 0.4}]}]}})");
        engine::EngineSettings settings;
        settings.assetsDir = assets.Dir();
        engine = std::make_unique<engine::Engine>(settings);
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on an engine
        // that has no build order.
        ASSERT_TRUE(engine->scenes.LoadBuildOrder(nullptr));
        WakeProbe::awakes = 0;
    }
    void TearDown() override { engine.reset(); }

    // A scene with one object "Thing" carrying COMPONENT and a wake probe.
    static std::string SceneWith(const std::string& component) {
        // COMPONENT is pasted in as raw JSON after the probe's comma. It may therefore hold
        // several components separated by commas, but it must not be empty, since a trailing comma
        // is malformed JSON. Ground is sound and carries a probe of its own, so a count of zero
        // shows that good objects of a refused scene stay asleep too.
        return R"({"objects": [{"name": "Ground", "components": [{"type": "WakeProbe"},
                     {"type": "BoxCollider", "size": [50, 1, 50]}]},
                   {"name": "Thing", "position": [0, 3, 0], "components": [
                     {"type": "WakeProbe"}, )" +
               component + "]}]}";
    }
};

TEST_F(ComponentChecks, BadValuesAreRefusedWithOneMessageNamingObjectAndField) {
    struct Case {
        std::string components;  // components of "Thing", after its probe
        const char* expected;    // the message, after the object's name
    };
    // An entry may give the whole message or just its beginning, as with the second box size. The
    // wheel cases bring a valid Rigidbody along, so the single message expected is about the
    // wheel. The triangle case uses index 5 where 3 vertices allow 0 to 2. The last two cases
    // differ: "enabled" on a rope exists but wants true or false, while a Rigidbody has no such
    // field at all.
    const Case cases[] = {
        {R"({"type": "BoxCollider", "size": [1, 0, 1]})",
         "BoxCollider.size: box size (1, 0, 1) must be above zero on every axis"},
        {R"({"type": "BoxCollider", "size": [-2, 1, 1]})", "BoxCollider.size: box size (-2, 1, 1)"},
        {R"({"type": "SphereCollider", "radius": 0})",
         "SphereCollider.radius: radius 0 must be above zero"},
        {R"({"type": "CapsuleCollider", "height": -1})",
         "CapsuleCollider.height: height -1 must be above zero"},
        {R"({"type": "CapsuleCollider", "radius": 0})", "CapsuleCollider.radius: radius 0"},
        {R"({"type": "CapsuleCollider", "direction": 3})",
         "CapsuleCollider.direction: direction 3 must be 0 (X), 1 (Y) or 2 (Z)"},
        {R"({"type": "MeshCollider", "vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]],
             "triangles": [0, 1, 5]})",
         "MeshCollider.triangles: triangle index 5 is past the mesh's 3 vertices"},
        {R"({"type": "MeshCollider", "convex": true, "vertices": [[0, 0, 0], [1, 0, 0]]})",
         "MeshCollider.vertices: a convex mesh needs at least 3 points"},
        {R"({"type": "Rigidbody", "mass": 0})",
         "Rigidbody.mass: mass 0 must be above zero for a body that is not kinematic"},
        {R"({"type": "Rigidbody", "mass": -3, "isKinematic": false})", "Rigidbody.mass: mass -3"},
        {R"({"type": "Rigidbody", "drag": -1})", "Rigidbody.drag: drag -1 cannot be negative"},
        {R"({"type": "Rigidbody"}, {"type": "WheelCollider", "radius": 0})",
         "WheelCollider.radius: wheel radius 0 must be above zero"},
        {R"({"type": "Rigidbody"}, {"type": "WheelCollider", "radius": -0.4})",
         "WheelCollider.radius: wheel radius -0.4"},
        {R"({"type": "Rigidbody"}, {"type": "WheelCollider", "suspensionStiffness": 0})",
         "WheelCollider.suspensionStiffness: suspension stiffness 0 must be above zero"},
        {R"({"type": "VerletRope", "restLength": 0})",
         "VerletRope.restLength: rest length is 0; a rope needs a positive length"},
        {R"({"type": "VerletRope", "iterations": -2})",
         "VerletRope.iterations: iterations is -2; use at least 1"},
        {R"({"type": "VerletRope", "damping": 1.5})", "VerletRope.damping: damping is 1.5"},
        {R"({"type": "TweenAnimation", "id": "drop", "duration": -1})",
         "TweenAnimation.duration: duration -1 is not 0 or more seconds"},
        {R"({"type": "TweenAnimation", "id": "drop", "loops": -4})",
         "TweenAnimation.loops: loops -4 is neither a count nor -1"},
        {R"({"type": "TweenAnimation", "id": "drop", "ease": "Bouncy"})",
         "TweenAnimation.ease: unknown value \"Bouncy\""},
        {R"({"type": "WaypointDriver", "targetSpeed": 0})",
         "WaypointDriver.targetSpeed: targetSpeed 0 must be above 0"},
        {R"({"type": "VirtualCamera", "fieldOfView": 0})",
         "VirtualCamera.fieldOfView: fieldOfView 0 must be above 0 and below 180"},
        {R"({"type": "JoystickOrbit", "returnTime": 0})",
         "JoystickOrbit.returnTime: 0 must be above zero"},
        {R"({"type": "JoystickOrbit", "maxYaw": 200})",
         "JoystickOrbit.maxYaw: 200 must be from 0 to 180 degrees"},
        {R"({"type": "VerletRope", "enabled": "no"})",
         "VerletRope.enabled: expected true or false"},
        {R"({"type": "Rigidbody", "enabled": false})",
         "Rigidbody.enabled: unknown field of Rigidbody"},
    };
    // All cases share one engine and one scene name. That works because a refused scene leaves
    // nothing loaded for the next round. The wake count is not reset between rounds, so a wake in
    // one case also fails the cases after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.components);
        assets.Write("scenes/bad.json", SceneWith(c.components));
        // Made anew in each round, and before the load, so the count of one below covers this
        // case's messages and no earlier ones.
        engine::LogCapture log;
        // True here does not mean that the scene is good: these scenes return true and are still
        // refused. The outcome can be read only after the steps that follow.
        ASSERT_TRUE(engine->scenes.LoadScene("bad"));
        // More than one step, so that an object which slipped through would have had time to wake
        // and be counted.
        engine->Step(3);
        // Exactly one match is wanted: zero means the value was accepted or described differently,
        // two means it was reported twice.
        EXPECT_EQ(log.Count(std::string("bad.json: object 'Thing', ") + c.expected), 1)
            << (log.lines.empty() ? "" : log.lines.front().text);
        EXPECT_EQ(engine->scenes.GetSceneByName("bad"), nullptr) << "the scene is refused whole";
        EXPECT_EQ(WakeProbe::awakes, 0) << "nothing of it woke";
        // The physics module may be absent when no scene has loaded, and that counts as having no
        // bodies.
        auto* physics = engine->GetModule<engine::PhysicsModule>();
        EXPECT_TRUE(physics == nullptr || physics->World().BodyCount() == 0);
    }
}

TEST_F(ComponentChecks, GoodValuesLoadAndRun) {
    // The edges of what the checks allow: a kinematic body needs no mass, a zero duration
    // tween jumps to its end.
    assets.Write("scenes/bad.json",
                 SceneWith(R"({"type": "Rigidbody", "mass": 0, "isKinematic": true},
                   {"type": "SphereCollider", "radius": 0.5},
                   {"type": "TweenAnimation", "id": "a", "duration": 0},
                   {"type": "VerletRope", "restLength": 2, "iterations": 1})"));
    engine::LogCapture log;
    ASSERT_TRUE(engine->scenes.LoadScene("bad"));
    engine->Step(30);
    // The text after << is evaluated only when the check fails. A failure means that an error was
    // captured, so front() then has a line to return.
    EXPECT_FALSE(log.ContainsError("")) << log.lines.front().text;
    // One wake from Ground's probe and one from Thing's.
    EXPECT_EQ(WakeProbe::awakes, 2);
    // Ground counts as a body through its collider alone, without a Rigidbody; Thing is the
    // second. The rope and the tween add none.
    EXPECT_EQ(engine->GetModule<engine::PhysicsModule>()->World().BodyCount(), 2);
}

// The prefab's radius of 0.4 is valid and the scene replaces it with 0, so the blame belongs to
// bad.json and not to cart.json. The path in the message is built from object names, 'Cart/Wheel',
// and not from the instance id "cart".
TEST_F(ComponentChecks, AnOverrideThatBreaksAPrefabNamesTheSceneFileAndTheChild) {
    assets.Write("scenes/bad.json", R"({"objects": [{"prefab": "cart", "id": "cart",
        "overrides": {"Wheel": {"WheelCollider": {"radius": 0}}}}]})");
    engine::LogCapture log;
    ASSERT_TRUE(engine->scenes.LoadScene("bad"));
    engine->Step();
    EXPECT_EQ(log.Count("bad.json: object 'Cart/Wheel', WheelCollider.radius: wheel radius 0"), 1)
        << (log.lines.empty() ? "" : log.lines.front().text);
    EXPECT_EQ(engine->scenes.GetSceneByName("bad"), nullptr);
}

// Unlike the run, nothing is loaded or stepped here: the check reads the files themselves. That is
// why it also finds the rope prefab, which no scene uses.
TEST_F(ComponentChecks, CheckDataListsEveryBadValueOfEveryFile) {
    // This tween has no "id". The total of four problems below shows that leaving it out is not
    // reported.
    assets.Write("scenes/bad.json", SceneWith(R"({"type": "SphereCollider", "radius": 0},
                   {"type": "TweenAnimation", "duration": -2})"));
    assets.Write("prefabs/rope.json", R"({"root": {"name": "Rope", "components": [
        {"type": "VerletRope", "restLength": 0, "iterations": 0}]}})");
    const engine::DataCheckResult result =
        engine::CheckAllData(*engine, engine::AssetNameResolver(engine->AssetsDir()));
    // Both fragments must occur in the same problem, so a right field reported against the wrong
    // file does not pass.
    auto has = [&](const std::string& file, const std::string& fragment) {
        for (const std::string& problem : result.problems) {
            if (problem.find(file) != std::string::npos &&
                problem.find(fragment) != std::string::npos)
                return true;
        }
        return false;
    };
    // Two from Thing and two from the rope, which shows that checking goes on after the first bad
    // value of an object or component. The exact total also proves that the sound cart prefab adds
    // nothing.
    EXPECT_EQ(result.problems.size(), 4u);
    EXPECT_TRUE(has("scenes/bad.json", "'Thing', SphereCollider.radius"));
    EXPECT_TRUE(has("scenes/bad.json", "'Thing', TweenAnimation.duration"));
    EXPECT_TRUE(has("prefabs/rope.json", "'Rope', VerletRope.restLength"));
    EXPECT_TRUE(has("prefabs/rope.json", "'Rope', VerletRope.iterations"));
    EXPECT_EQ(WakeProbe::awakes, 0);
}

}  // namespace
