// Values of the render components that cannot work (a zero-size mesh, a field of view of
// 180 degrees, a spot light with no cone) are refused by one rule per type: the loader
// refuses the scene, --check-data lists the same problem, and a component set up in code
// says it once when it wakes.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/check_data.h"
#include "engine/platform/asset_name_resolver.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "support/assets_fixture.h"

namespace {

// Each test puts unusual values on one object and looks at who complains. WriteThing writes the
// scene for the two tests that go through the loader; the third builds its object in code.
class RenderChecks : public cqtest::AssetsEngineTest {
  public:
    // The name handed to the base is that of the scene that WriteThing writes and the tests load.
    RenderChecks() : AssetsEngineTest("bad") {}

    // The text goes between the brackets of the components list as it is, so it may hold several
    // components with commas between them. Each call writes the same file, so a new case replaces
    // the one before.
    void WriteThing(const std::string& component) const {
        assets.Write("scenes/bad.json",
                     R"({"objects": [{"name": "Thing", "components": [)" + component + "]}]}");
    }
};

struct BadValue {
    const char* component;
    // Matched as a part of the message, so a row may stop early where the rest of the wording does
    // not matter.
    const char* expected;  // after "bad.json: object 'Thing', "
};

// Each row breaks one rule and leaves the other fields valid, because the test expects exactly one
// problem per row. The limits themselves are among the refused values: a field of view of 0 or
// 180, or a far plane of 5 with the near one at 5. The row with 1e39 names only the field, as that
// number is beyond a float, which ends near 3.4e38.
const BadValue kBadValues[] = {
    {R"({"type": "MeshRenderer", "size": [1, 0, 1]})",
     "MeshRenderer.size: size (1, 0, 1) must be above zero on every axis"},
    {R"({"type": "MeshRenderer", "shape": "Cylinder", "size": [-1, 1, 1]})",
     "MeshRenderer.size: size (-1, 1, 1) must be above zero on every axis"},
    {R"({"type": "MeshRenderer", "shape": "RoundedBox", "radius": -0.1})",
     "MeshRenderer.radius: radius -0.1 must be 0 or more"},
    {R"({"type": "MeshRenderer", "shape": "Cylinder", "segments": 2})",
     "MeshRenderer.segments: segments 2 must be from 3 to 256 for a Cylinder"},
    {R"({"type": "MeshRenderer", "shape": "Sphere", "segments": 1000})",
     "MeshRenderer.segments: segments 1000 must be from 4 to 256 for a Sphere"},
    {R"({"type": "Camera", "fieldOfView": 180})",
     "Camera.fieldOfView: field of view 180 must be above 0 and below 180 degrees"},
    {R"({"type": "Camera", "fieldOfView": 0})", "Camera.fieldOfView: field of view 0 must be"},
    {R"({"type": "Camera", "fieldOfView": 1e39})", "Camera.fieldOfView: "},
    {R"({"type": "Camera", "orthographic": true, "orthographicSize": 0})",
     "Camera.orthographicSize: orthographic size 0 must be above 0"},
    {R"({"type": "Camera", "nearClipPlane": 0})",
     "Camera.nearClipPlane: near clip plane 0 must be above 0"},
    {R"({"type": "Camera", "nearClipPlane": 5, "farClipPlane": 5})",
     "Camera.farClipPlane: far clip plane 5 must be beyond the near one (5)"},
    {R"({"type": "Camera", "rect": [0, 0, 0, 1]})",
     "Camera.rect: viewport (0, 0, 0, 1) needs a width and height above 0"},
    {R"({"type": "Light", "lightType": "Spot", "spotAngle": 0})",
     "Light.spotAngle: spot angle 0 must be above 0 and below 180 degrees"},
    {R"({"type": "Light", "lightType": "Spot", "spotAngle": 180})",
     "Light.spotAngle: spot angle 180 must be above 0 and below 180 degrees"},
    {R"({"type": "Light", "lightType": "Point", "range": 0})",
     "Light.range: range 0 must be above 0"},
    {R"({"type": "Light", "intensity": -1})", "Light.intensity: intensity -1 must be 0 or more"},
    {R"({"type": "Light", "shadowStrength": 1.5})",
     "Light.shadowStrength: shadow strength 1.5 must be from 0 to 1"},
    {R"({"type": "VirtualCamera", "fieldOfView": 0})",
     "VirtualCamera.fieldOfView: fieldOfView 0 must be above 0 and below 180 degrees"},
};

TEST_F(RenderChecks, TheLoaderAndTheDataCheckRefuseTheSameValues) {
    for (const BadValue& c : kBadValues) {
        // Prints the component with any failure below, since all rows share the same checks.
        SCOPED_TRACE(c.component);
        WriteThing(c.component);
        const std::string expected = std::string("bad.json: object 'Thing', ") + c.expected;

        // Made anew for each row and before the load, so the count of 1 covers this row's messages
        // alone.
        engine::LogCapture log;
        // True here means only that the load was accepted. The contents are refused by the time
        // the step below is done, which is why the scene is looked up after it.
        ASSERT_TRUE(engine->scenes.LoadScene("bad"));
        engine->Step();
        // The message shows the first line logged instead; the test for empty is needed because
        // front() on an empty list is undefined.
        EXPECT_EQ(log.Count(expected), 1) << (log.lines.empty() ? "" : log.lines.front().text);
        EXPECT_EQ(engine->scenes.GetSceneByName("bad"), nullptr) << "the scene is refused";

        // Goes over the same files without loading the scene into play, and must arrive at the
        // same sentence.
        const engine::DataCheckResult check =
            engine::CheckAllData(*engine, engine::AssetNameResolver(engine->AssetsDir()));
        // Stops the test on a wrong count, so that problems[0] below exists.
        ASSERT_EQ(check.problems.size(), 1u);
        EXPECT_NE(check.problems[0].find(expected), std::string::npos) << check.problems[0];
    }
}

TEST_F(RenderChecks, TheEdgesOfWhatIsAllowedLoad) {
    // A rule looks only at values that are in use. A size of 0 is fine with a mesh given by its
    // vertices, a field of view of 0 with an orthographic camera, and a range of 0 on the last
    // light, which is not set to Point. The others sit just inside their limits, such as 179.5
    // degrees.
    WriteThing(R"({"type": "MeshRenderer", "mesh": {"vertices": [[0,0,0], [1,0,0], [0,1,0]],
                    "triangles": [0, 2, 1]}, "size": [0, 0, 0]},
                  {"type": "MeshRenderer", "shape": "Plane", "segments": 1, "radius": 0},
                  {"type": "Camera", "fieldOfView": 179.5, "nearClipPlane": 0.01},
                  {"type": "Camera", "orthographic": true, "fieldOfView": 0},
                  {"type": "Light", "lightType": "Spot", "spotAngle": 179, "intensity": 0},
                  {"type": "Light", "range": 0, "shadowStrength": 1})");
    engine::LogCapture log;
    ASSERT_TRUE(engine->scenes.LoadScene("bad"));
    engine->Step();
    // The text after the check is evaluated only if it fails, so front() is not called on an empty
    // log when all is well.
    EXPECT_FALSE(log.ContainsError("")) << log.lines.front().text;
    EXPECT_NE(engine->scenes.GetSceneByName("bad"), nullptr);
}

TEST_F(RenderChecks, AComponentSetUpInCodeSaysTheSameWhenItWakes) {
    engine::Scene& scene = engine->scenes.CreateScene("code");
    engine::GameObject* thing = engine->CreateGameObject("Lamp", scene);
    // Switched off before any component is added, so that none wakes while it still has its
    // default values.
    thing->SetActive(false);
    auto* light = thing->AddComponent<engine::Light>();
    light->lightType = engine::LightType::Spot;
    light->spotAngle = 0;
    auto* camera = thing->AddComponent<engine::Camera>();
    camera->fieldOfView = 200;
    auto* mesh = thing->AddComponent<engine::MeshRenderer>();
    mesh->size = {1, 1, 0};
    // Must be listening before SetActive(true), which wakes the three components and makes them
    // speak.
    engine::LogCapture log;
    thing->SetActive(true);
    // Only the start differs from the loader's message: the component and object stand in place of
    // the file and field, and the rule's own words follow unchanged.
    EXPECT_EQ(log.Count("Light on 'Lamp': spot angle 0 must be above 0 and below 180 degrees"), 1);
    EXPECT_EQ(log.Count("Camera on 'Lamp': field of view 200 must be above 0 and below 180"), 1);
    EXPECT_EQ(log.Count("MeshRenderer on 'Lamp': size (1, 1, 0) must be above zero on every axis"),
              1);
}

}  // namespace
