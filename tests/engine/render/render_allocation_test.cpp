// A steady frame of drawing allocates nothing: meshes, lines, sprites and the UI drawn
// through the render module (GL's own C allocations are not ours and not counted).
#include <gtest/gtest.h>

#include "support/allocation/allocation_counter.h"

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "gl_context.h"

namespace {

using namespace engine;

// Adds nothing to the shared render fixture but a name for the test. The test builds one scene
// with every kind of drawable, runs it until its caches are full, then counts allocations over
// frames in which things keep changing.
class RenderSteadyState : public cqtest::RenderEngineTest {};

TEST_F(RenderSteadyState, FramesAllocateNothing) {
    // Every step then draws, which the frame count at the end relies on.
    module.SetDrawEveryFrame(true);
    GameObject* cam = Make("Camera", {0, 5, -12});
    cam->transform->LookAt({0, 0, 0});
    cam->AddComponent<Camera>();
    Make("Sun")->AddComponent<Light>();
    GameObject* lamp = Make("Lamp", {0, 2, 0});
    lamp->AddComponent<Light>()->lightType = LightType::Point;
    // One material for all the crates, so that they can be batched; the draw call limit at the end
    // depends on it.
    auto shared = Material::Make("crate", {0.8f, 0.5f, 0.2f, 1});
    for (int i = 0; i < 60; ++i) {
        // Lays out ten columns by six rows: i = 37 gives x = 7 - 5 = 2 and z = 37 / 10 = 3 by
        // integer division.
        auto* r = Make("Crate", {static_cast<float>(i % 10) - 5, 0.5f, static_cast<float>(i / 10)})
                      ->AddComponent<MeshRenderer>();
        // Every third crate is a cylinder, which makes 20 cylinders and 40 rounded boxes.
        r->shape = i % 3 == 0 ? MeshShape::Cylinder : MeshShape::RoundedBox;
        r->SetSharedMaterial(shared);
    }
    auto* rope = Make("Rope")->AddComponent<LineRenderer>();
    // All three points exist from the start; the loop only overwrites the last one, so the test
    // itself never grows the list.
    rope->positions = {{0, 0, 0}, {0, 3, 0}, {2, 4, 1}};
    rope->tube = true;
    module.Assets().AddSprite("spark", Bitmap(4, 4, {255, 255, 255, 255}));
    auto* spark = Make("Spark", {1, 2, 0})->AddComponent<SpriteRenderer>();
    spark->sprite = "spark";
    spark->billboard = true;

    GameObject* canvas = Make("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    GameObject* label = engine.CreateGameObject("Label", canvas->transform);
    label->AddComponent<RectTransform>()->sizeDelta = {600, 100};
    auto* text = label->AddComponent<Text>();
    text->text = "Cash <color=#FFD900>1,250</color>";
    GameObject* bar = engine.CreateGameObject("Bar", canvas->transform);
    bar->AddComponent<RectTransform>()->sizeDelta = {400, 40};
    auto* fill = bar->AddComponent<Image>();
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Radial360;

    engine.Step(5);  // warm up: meshes built, glyphs cached, lists grown
    // Read after the warm-up, since the counter runs on and only the difference over the loop
    // matters.
    long before = cqtest::AllocationCount();
    for (int i = 0; i < 30; ++i) {
        // The camera, the rope and the fill change in each frame, so a renderer that merely reused
        // its last results would not show the right picture. The fill climbs from 0.3 to 0.88 and
        // stays below full.
        cam->transform->SetPosition({std::sin(i * 0.1f) * 3, 5, -12});
        rope->positions[2] = {2, 4 + 0.01f * i, 1};
        fill->SetFillAmount(0.3f + 0.02f * i);
        engine.Step();
    }
    EXPECT_EQ(cqtest::AllocationCount() - before, 0);
    // 5 warm-up frames and 30 measured ones.
    EXPECT_EQ(module.FramesDrawn(), 35);
    // Guards against passing by drawing nothing: more than half of the 60 crates' worth of meshes
    // must have been drawn in the last frame.
    EXPECT_GT(module.LastStats().meshesDrawn, 30);
    EXPECT_LT(module.LastStats().drawCalls, 20) << "crates are batched";
}

}  // namespace
