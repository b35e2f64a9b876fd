// World-space canvases drawn in the 3D pass: a label lands on the pixels the camera's
// projection gives its corners; sliced, filled and text elements draw there; the scene in
// front hides a depth-tested canvas but not one always on top; overlapping canvases draw
// in depth (or, on top, sort) order; and a steady frame allocates nothing.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "gl_context.h"
#include "support/allocation/allocation_counter.h"

namespace {

using namespace engine;

constexpr glm::u8vec4 kBackground{0, 0, 77, 255};

class WorldCanvasRender : public cqtest::RenderEngineTest {
  protected:
    void SetUp() override {
        RenderEngineTest::SetUp();
        GameObject* cam = Make("Camera", {0, 0, -5});
        camera = cam->AddComponent<Camera>();
        camera->clearFlags = ClearMode::SolidColor;
        camera->backgroundColor = glm::vec4(kBackground) / 255.0f;
    }

    // A 200 x 100 canvas at scale 0.01 (2 m x 1 m) at POSITION.
    GameObject* Label(const char* name, glm::vec3 position, bool alwaysOnTop = false,
                      int sortOrder = 0) {
        GameObject* root = Make(name, position);
        root->transform->SetLocalScale(glm::vec3(0.01f));
        root->AddComponent<RectTransform>()->sizeDelta = {200, 100};
        auto* canvas = root->AddComponent<Canvas>();
        canvas->renderMode = RenderMode::WorldSpace;
        canvas->alwaysOnTop = alwaysOnTop;
        canvas->sortOrder = sortOrder;
        return root;
    }
    // An element under PARENT filling it.
    GameObject* Fill(GameObject* parent, const char* name) {
        GameObject* object = engine.CreateGameObject(name, parent->transform);
        auto* rect = object->AddComponent<RectTransform>();
        rect->anchorMin = glm::vec2(0);
        rect->anchorMax = glm::vec2(1);
        rect->sizeDelta = glm::vec2(0);
        return object;
    }
    Image* Face(GameObject* label, glm::vec4 color) {
        auto* image = Fill(label, "Face")->AddComponent<Image>();
        image->color = color;
        return image;
    }
    glm::u8vec4 At(const Bitmap& image, glm::vec2 screenPoint) {
        return image.At(static_cast<int>(screenPoint.x),
                        image.height - 1 - static_cast<int>(screenPoint.y));
    }
    glm::vec2 OnScreen(glm::vec3 world) { return glm::vec2(camera->WorldToScreenPoint(world)); }
    // Pixels of the picture inside [lo, hi) for which PICK holds.
    template <class Pick>
    int Count(const Bitmap& image, glm::vec2 lo, glm::vec2 hi, Pick pick) {
        int n = 0;
        for (int y = static_cast<int>(lo.y); y < static_cast<int>(hi.y); ++y)
            for (int x = static_cast<int>(lo.x); x < static_cast<int>(hi.x); ++x)
                n += pick(At(image, {x, y})) ? 1 : 0;
        return n;
    }

    Camera* camera = nullptr;
};

bool IsBackground(glm::u8vec4 p) {
    return cqtest::ColorDistance(p, kBackground) < 12;
}

TEST_F(WorldCanvasRender, ALabelCoversThePixelsItsProjectionGives) {
    // Off centre and turned a little, so a wrong matrix shows.
    GameObject* label = Label("Label", {0.5f, 0.8f, 1});
    label->transform->SetEulerAngles({0, 20, 0});
    Face(label, {1, 0, 0, 1});
    engine.Step();
    Bitmap image = Picture();
    cqtest::KeepPicture(image, "world_label");
    glm::vec3 corners[4];
    RectOf(*label)->GetWorldCorners(corners);
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const glm::vec3& c : corners) {
        lo = glm::min(lo, OnScreen(c));
        hi = glm::max(hi, OnScreen(c));
    }
    glm::vec2 center = OnScreen(label->transform->Position());
    glm::u8vec4 middle = At(image, center);
    EXPECT_GT(middle.r, 240);
    EXPECT_LT(middle.g + middle.b, 20);
    // Just inside and just outside the projected left and right edges, at mid height.
    glm::vec2 left = (OnScreen(corners[0]) + OnScreen(corners[1])) * 0.5f;
    glm::vec2 right = (OnScreen(corners[2]) + OnScreen(corners[3])) * 0.5f;
    EXPECT_GT(At(image, left + glm::vec2(3, 0)).r, 200);
    EXPECT_TRUE(IsBackground(At(image, left - glm::vec2(3, 0))));
    EXPECT_GT(At(image, right - glm::vec2(3, 0)).r, 200);
    EXPECT_TRUE(IsBackground(At(image, right + glm::vec2(3, 0))));
    EXPECT_TRUE(IsBackground(At(image, {center.x, hi.y + 3})));
    EXPECT_TRUE(IsBackground(At(image, {center.x, lo.y - 3})));
    // Nothing of it in the screen corner where an overlay would put a 200 x 100 canvas.
    EXPECT_TRUE(IsBackground(At(image, {5, 5})));
}

TEST_F(WorldCanvasRender, SlicedFilledAndTextElementsDrawInTheWorld) {
    // Sliced: a white picture, ring only (no centre); filled: the left half; a text.
    module.Assets().AddSprite("frame", Bitmap(64, 64, {255, 255, 255, 255}), {16, 16, 16, 16});
    GameObject* sliced = Label("Sliced", {0, 1.2f, 0});
    auto* ring = Fill(sliced, "Ring")->AddComponent<Image>();
    ring->SetSprite("frame");
    ring->type = ImageType::Sliced;
    ring->fillCenter = false;
    ring->color = {0, 1, 0, 1};
    GameObject* filled = Label("Filled", {0, 0, 0});
    auto* bar = Fill(filled, "Bar")->AddComponent<Image>();
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    bar->SetFillAmount(0.5f);
    bar->color = {1, 1, 0, 1};
    GameObject* written = Label("Written", {0, -1.2f, 0});
    Face(written, {0.5f, 0.5f, 0.5f, 1});  // a plate behind the text, drawn in its batch
    auto* text = Fill(written, "Text")->AddComponent<Text>();
    text->text = "CARGO";
    text->fontSize = 48;
    text->wrap = false;
    text->alignment = TextAlignment::MiddleCenter;
    text->color = {1, 1, 1, 1};
    engine.Step();
    Bitmap image = Picture();
    cqtest::KeepPicture(image, "world_elements");

    glm::vec2 ringCenter = OnScreen({0, 1.2f, 0});
    EXPECT_TRUE(IsBackground(At(image, ringCenter))) << "no centre";
    EXPECT_GT(At(image, OnScreen({-0.92f, 1.2f, 0})).g, 200) << "the left border";

    EXPECT_GT(At(image, OnScreen({-0.5f, 0, 0})).r, 200) << "the filled half";
    EXPECT_TRUE(IsBackground(At(image, OnScreen({0.5f, 0, 0})))) << "the empty half";

    auto white = [](glm::u8vec4 p) { return p.r > 200 && p.g > 200 && p.b > 200; };
    glm::vec2 textLo = OnScreen({-1, -1.7f, 0}), textHi = OnScreen({1, -0.7f, 0});
    EXPECT_GT(Count(image, textLo, textHi, white), 150) << "the letters, inside the label";
    EXPECT_EQ(Count(image, textLo - glm::vec2(0, 20), {textHi.x, textLo.y}, white), 0)
        << "nothing below it";
    glm::u8vec4 plate = At(image, OnScreen({-0.95f, -1.2f, 0}));
    EXPECT_LT(cqtest::ColorDistance(plate, {128, 128, 128, 255}), 12) << "the plate";
}

TEST_F(WorldCanvasRender, AMaskClipsItsChildrenInTheCanvasPlane) {
    // The label's left half is a mask; its child is an image as wide as the whole label.
    GameObject* label = Label("Label", {0, 0, 0});
    label->transform->SetEulerAngles(
        {0, 0, 10});  // turned: the clip is in its plane, not on screen
    GameObject* window = engine.CreateGameObject("Window", label->transform);
    auto* windowRect = window->AddComponent<RectTransform>();
    windowRect->sizeDelta = {100, 100};
    windowRect->SetAnchoredPosition({-50, 0});
    window->AddComponent<Mask>()->showMaskGraphic = false;
    window->AddComponent<Image>();
    GameObject* content = engine.CreateGameObject("Content", window->transform);
    auto* contentRect = content->AddComponent<RectTransform>();
    contentRect->sizeDelta = {200, 100};
    contentRect->SetAnchoredPosition({50, 0});
    content->AddComponent<Image>()->color = {1, 0, 1, 1};
    engine.Step();
    Bitmap image = Picture();
    cqtest::KeepPicture(image, "world_mask");
    auto at = [&](glm::vec2 plane) {
        return At(image, OnScreen(label->transform->TransformPoint(glm::vec3(plane, 0))));
    };
    EXPECT_GT(at({-50, 0}).r, 200) << "inside the mask";
    EXPECT_GT(at({-50, 0}).b, 200);
    EXPECT_TRUE(IsBackground(at({50, 0}))) << "clipped away";
    EXPECT_TRUE(IsBackground(at({-50, 70}))) << "above the mask";
}

// A wall (or a second canvas) in front of a red label, on the same ray.
struct CoverCase {
    const char* name;
    bool wall;             // an opaque green box 2 m in front of the label
    bool labelOnTop;       // the red label is always on top
    bool blueInFront;      // a blue canvas 2 m in front of the red one
    bool blueOnTop;        // ... itself always on top
    int blueSort;          // ... with this sort order (the red one has 0)
    glm::u8vec4 expected;  // the colour at the label's centre
};

class WorldCanvasCover : public WorldCanvasRender,
                         public ::testing::WithParamInterface<CoverCase> {};

TEST_P(WorldCanvasCover, DepthAndAlwaysOnTopDecideWhatShows) {
    const CoverCase& c = GetParam();
    Face(Label("Red", {0, 0, 2}, c.labelOnTop), {1, 0, 0, 1});
    if (c.blueInFront)
        Face(Label("Blue", {0, 0, 0}, c.blueOnTop, c.blueSort), {0, 0, 1, 1});
    if (c.wall) {
        auto* wall = Make("Wall", {0, 0, 0})->AddComponent<MeshRenderer>();
        wall->size = {4, 4, 0.2f};
        wall->SetSharedMaterial(Material::Make("wall", {0, 1, 0, 1}, Shading::Unlit));
    }
    engine.Step();
    Bitmap image = Picture();
    cqtest::KeepPicture(image, std::string("world_cover_") + c.name);
    glm::u8vec4 seen = At(image, OnScreen({0, 0, 2}));
    EXPECT_LT(cqtest::ColorDistance(seen, c.expected), 40)
        << "saw " << int(seen.r) << "," << int(seen.g) << "," << int(seen.b);
}

constexpr glm::u8vec4 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};

INSTANTIATE_TEST_SUITE_P(
    Cases, WorldCanvasCover,
    ::testing::Values(
        CoverCase{"WallHidesTheLabel", true, false, false, false, 0, kGreen},
        CoverCase{"AlwaysOnTopShowsThroughTheWall", true, true, false, false, 0, kRed},
        CoverCase{"NearerCanvasCoversTheFarther", false, false, true, false, 0, kBlue},
        CoverCase{"OnTopCanvasOverANearerOne", false, true, true, false, 0, kRed},
        CoverCase{"HigherSortOrderOnTop", false, true, true, true, 1, kBlue},
        CoverCase{"LowerSortOrderBelow", false, true, true, true, -1, kRed}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorldCanvasRender, SteadyFramesWithFacingLabelsAllocateNothing) {
    module.SetDrawEveryFrame(true);
    for (int i = 0; i < 6; ++i) {
        GameObject* label = Label("Label", {i - 2.5f, 0, 2});
        label->GetComponent<Canvas>()->faceCamera = true;
        Face(label, {0.2f, 0.2f, 0.2f, 0.6f});
        auto* text = Fill(label, "Text")->AddComponent<Text>();
        text->text = "Cargo 12";
        text->alignment = TextAlignment::MiddleCenter;
    }
    engine.Step(5);  // warm up: glyphs cached, lists and materials grown
    long before = cqtest::AllocationCount();
    for (int i = 0; i < 30; ++i) {
        camera->transform->SetPosition({std::sin(i * 0.1f) * 2, 1, -6});
        camera->transform->LookAt({0, 0, 2});
        engine.Step();
    }
    EXPECT_EQ(cqtest::AllocationCount() - before, 0);
    EXPECT_EQ(module.FramesDrawn(), 35);
    EXPECT_EQ(module.LastStats().drawCalls, 1) << "six labels of plate and text, one draw";
}

}  // namespace
