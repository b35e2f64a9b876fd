// World-space canvases: laid out in metres by their Transform, hit by pointers along the
// camera's ray through the real pointer path (in front of colliders, behind screen UI,
// hidden by a nearer collider unless always on top), turned to face the camera, and kept
// out of the screen overlay.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/tween/tween.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/world_label.h"
#include "support/temp_assets.h"
#include "ui_fixture.h"

namespace {

using engine::Canvas;
using engine::GameObject;
using engine::RectTransform;
using engine::RenderMode;
using uitest::kCenter;

// An orthographic camera 100 pixels per metre, the screen centre looking from POSITION
// along the direction YAW degrees round the vertical from +Z.
class TurnedProjection : public engine::ScreenProjection {
  public:
    // Ten metres behind the origin, so with yaw 0 a canvas at z = 5 lies 15 m deep in the view.
    glm::vec3 position{0, 0, -10};
    float yaw = 0;

    // Yaw 0 looks along +Z and yaw 90 along +X; the view never tilts, so y stays 0.
    glm::vec3 Forward() const {
        float r = glm::radians(yaw);
        return {std::sin(r), 0, std::cos(r)};
    }
    // Up cross forward: at yaw 0 this is +X, at yaw 90 it is -Z. It stays unit length because the
    // two inputs are perpendicular.
    glm::vec3 Right() const { return glm::cross(glm::vec3(0, 1, 0), Forward()); }
    glm::vec3 WorldToScreenPoint(glm::vec3 w) const override {
        glm::vec3 d = w - position;
        // The z result is the depth along the view. With the default camera, world (1, 2, 3) is d
        // = (1, 2, 13) and lands on pixel (640, 1160) at depth 13.
        return {540 + glm::dot(d, Right()) * 100, 960 + d.y * 100, glm::dot(d, Forward())};
    }
    engine::ScreenRay ScreenPointToRay(glm::vec2 p) const override {
        // Inverse of WorldToScreenPoint: pixel (640, 960) starts the ray 1 m to the right of the
        // camera. The rays are parallel, so only the origin depends on the pixel. Change the 100
        // or the centre in both methods together, or taps stop matching the projected rectangles.
        return {position + Right() * ((p.x - 540) / 100) + glm::vec3(0, (p.y - 960) / 100, 0),
                Forward()};
    }
    glm::vec3 ViewForward() const override { return Forward(); }
};

// Counts what reaches a world object or a label.
class PointerCounter : public engine::Behaviour,
                       public engine::IPointerDownHandler,
                       public engine::IPointerClickHandler {
  public:
    int downs = 0;
    int clicks = 0;
    void OnPointerDown(const engine::PointerEventData&) override { ++downs; }
    void OnPointerClick(const engine::PointerEventData&) override { ++clicks; }
};

// Adds physics and a movable camera to the UI fixture, so that screen UI, world canvases and
// colliders all compete for the same pointer.
class WorldCanvasTest : public uitest::UiTest {
  public:
    TurnedProjection projection;

    WorldCanvasTest() {
        engine.GetOrAddModule<engine::PhysicsModule>();
        // The UI keeps this address and sees later changes to yaw and position, so a test can move
        // the camera without setting it again.
        ui.SetScreenProjection(&projection);
    }
    // The projection is a member of this class and dies before the base fixture does, so the UI
    // must let go of its address here.
    ~WorldCanvasTest() override { ui.SetScreenProjection(nullptr); }

    // A 400 x 100 canvas at scale 0.01 (4 m x 1 m) centred at POSITION, holding a
    // full-size image with a pointer counter: on screen a 400 x 100 pixel box.
    PointerCounter* Label(const char* name, glm::vec3 position, bool alwaysOnTop = false,
                          int sortOrder = 0) {
        GameObject* root = Make(name);
        root->transform->SetPosition(position);
        // Canvas units become centimetres: 400 x 0.01 = 4 m wide, which the camera shows as 400
        // pixels. One canvas unit is therefore one pixel when seen face on.
        root->transform->SetLocalScale(glm::vec3(0.01f));
        root->AddComponent<RectTransform>()->sizeDelta = {400, 100};
        auto* canvasComponent = root->AddComponent<Canvas>();
        canvasComponent->renderMode = RenderMode::WorldSpace;
        canvasComponent->alwaysOnTop = alwaysOnTop;
        canvasComponent->sortOrder = sortOrder;
        engine::Image* face = MakeImage("Face", {0, 0}, {0, 0}, root);
        auto* rect = face->gameObject->GetComponent<RectTransform>();
        // Anchors in opposite corners stretch the face over its parent, so its zero size means no
        // margin rather than no area.
        rect->anchorMin = glm::vec2(0);
        rect->anchorMax = glm::vec2(1);
        return face->gameObject->AddComponent<PointerCounter>();
    }

    // A 4 m wide, 0.2 m deep wall at depth Z, in front of the camera.
    PointerCounter* Wall(float z) {
        GameObject* wall = Make("Wall");
        wall->transform->SetPosition({0, 0, z});
        wall->AddComponent<engine::BoxCollider>()->size = {6, 3, 0.2f};
        // The counter sits on the collider's own object, so its counts come from the physics ray
        // and not from a canvas.
        return wall->AddComponent<PointerCounter>();
    }
};

TEST_F(WorldCanvasTest, LaidOutInMetresByItsTransformAndNotDrawnAsAnOverlay) {
    // Capturing starts before the canvas is made, so a message logged while it is set up or first
    // laid out is counted too.
    engine::LogCapture log;
    PointerCounter* label = Label("Label", {1, 2, 3});
    GameObject* face = label->gameObject;
    engine.Step(1);
    glm::vec3 corners[4];
    RectOf(*face)->GetWorldCorners(corners);
    // Half the size is 2 m x 0.5 m, so the centre (1, 2, 3) gives corners (-1, 1.5, 3) and (3,
    // 2.5, 3).
    EXPECT_NEAR(glm::distance(corners[0], glm::vec3(-1, 1.5f, 3)), 0, 1e-4f) << "bottom-left";
    EXPECT_NEAR(glm::distance(corners[2], glm::vec3(3, 2.5f, 3)), 0, 1e-4f) << "top-right";
    engine::UiRect onScreen = RectOf(*face)->ScreenRect();
    // The centre projects to x = 540 + 100 and the left edge is 200 pixels before it: 440.
    // Vertically 960 + 200 - 50 = 1110.
    EXPECT_NEAR(onScreen.x, 540 - 100, 1e-2f) << "projected by the camera";
    EXPECT_NEAR(onScreen.y, 960 + 150, 1e-2f);
    EXPECT_NEAR(onScreen.width, 400, 1e-2f);
    EXPECT_NEAR(onScreen.height, 100, 1e-2f);
    // The canvas size is in its own units, before the 0.01 scale.
    EXPECT_EQ(label->gameObject->Parent()->GetComponent<Canvas>()->CanvasSize(),
              glm::vec2(400, 100));
    EXPECT_EQ(log.Count("not supported"), 0);

    // The screen canvas's own image is the only overlay command; the label is a section of
    // the world list.
    MakeImage("Hud", {0, 0}, {50, 50});
    // The HUD image was made after the last step, so the lists are built here directly instead of
    // by running another frame.
    ui.PrepareDrawList();
    EXPECT_EQ(ui.DrawList().Commands().size(), 1u);
    ASSERT_EQ(ui.WorldDrawList().Sections().size(), 1u);
    const engine::UiWorldSection& section = ui.WorldDrawList().Sections()[0];
    // The end index is one past the last command, so the difference is the number of commands in
    // the section.
    EXPECT_EQ(section.endCommand - section.firstCommand, 1u);
    EXPECT_NEAR(glm::distance(section.center, glm::vec3(1, 2, 3)), 0, 1e-4f);
    const engine::UiDrawCommand& quad = ui.WorldDrawList().Commands()[section.firstCommand];
    // The command's transform takes the rectangle's upper corner into the canvas plane. Half of
    // 400 x 100 is (200, 50), with no 0.01 scale applied.
    glm::vec2 planeCorner = glm::vec2(quad.transform * glm::vec3(quad.rect.Max(), 1));
    EXPECT_NEAR(glm::distance(planeCorner, glm::vec2(200, 50)), 0, 1e-3f)
        << "commands are in the canvas's plane units";
}

TEST_F(WorldCanvasTest, ATapOnAWorldButtonClicksItThroughThePointerPath) {
    PointerCounter* label = Label("Label", {0, 0, 5});
    auto* button = label->gameObject->AddComponent<engine::Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    engine.Step(1);
    // The box reaches 200 pixels sideways and 50 up from the centre, so (190, 45) is just inside
    // and the 210 below is just outside.
    Tap(kCenter + glm::vec2(190, 45));  // inside the corner
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(label->downs, 1);
    Tap(kCenter + glm::vec2(210, 0));  // beside it
    EXPECT_EQ(clicks, 1);
    // The press is held over a step without a release, because the over and pressing states are
    // asked for while the finger is down. The release that follows completes a second click.
    engine.input.QueuePointerDown(0, kCenter);
    engine.Step(1);
    EXPECT_TRUE(ui.Events().IsPointerOverUI(0));
    EXPECT_TRUE(ui.Events().IsPointerPressingUI(0));
    engine.input.QueuePointerUp(0, kCenter);
    engine.Step(1);

    // Screen UI over it blocks it.
    int hudClicks = 0;
    MakeButton("HudButton", {0, 0}, {100, 100}, &hudClicks);
    Tap(kCenter);
    EXPECT_EQ(hudClicks, 1);
    EXPECT_EQ(clicks, 2) << "only the earlier press and release above reached the label";
}

// A label and a wall with a collider along the same ray: who takes the touch.
struct OcclusionCase {
    const char* name;
    // Depths are world z with the camera at z = -10, so the smaller z is the nearer one.
    float labelZ;
    float wallZ;
    bool alwaysOnTop;
    bool labelHit;
};

class WorldCanvasOcclusion : public WorldCanvasTest,
                             public ::testing::WithParamInterface<OcclusionCase> {};

// Exactly one of the two counters may rise for a tap, and IsPointerOverUI must agree with which
// one it was: a touch taken by the wall does not count as being over UI.
TEST_P(WorldCanvasOcclusion, TheNearerOfLabelAndColliderTakesTheTouch) {
    const OcclusionCase& c = GetParam();
    PointerCounter* label = Label("Label", {0, 0, c.labelZ}, c.alwaysOnTop);
    PointerCounter* wall = Wall(c.wallZ);
    engine.Step(2);  // the collider joins the physics world
    Tap(kCenter);
    EXPECT_EQ(label->downs, c.labelHit ? 1 : 0);
    EXPECT_EQ(wall->downs, c.labelHit ? 0 : 1);
    EXPECT_EQ(ui.Events().IsPointerOverUI(), c.labelHit);
}

// Label and wall swap depths 2 and 6 between the first two cases. The third repeats the blocked
// layout with alwaysOnTop as the only change, so that flag alone decides the result.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorldCanvasOcclusion,
    ::testing::Values(OcclusionCase{"LabelInFrontOfTheCollider", 2, 6, false, true},
                      OcclusionCase{"LabelBehindAWall", 6, 2, false, false},
                      OcclusionCase{"AlwaysOnTopLabelBehindAWall", 6, 2, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorldCanvasTest, OverlappingLabelsTheOneDrawnOnTopIsHit) {
    PointerCounter* far = Label("Far", {0, 0, 8});
    PointerCounter* near = Label("Near", {0, 0, 4});
    engine.Step(1);
    Tap(kCenter);
    EXPECT_EQ(near->downs, 1) << "the nearer depth-tested label";
    EXPECT_EQ(far->downs, 0);

    // Both new labels lie behind the first two, and OnTopHigh is the farthest of all, so depth
    // alone would pick the wrong one. The flag beats depth, then order 2 beats order 1.
    PointerCounter* onTopLow = Label("OnTopLow", {0, 0, 9}, true, 1);
    PointerCounter* onTopHigh = Label("OnTopHigh", {0, 0, 10}, true, 2);
    engine.Step(1);
    Tap(kCenter);
    EXPECT_EQ(onTopHigh->downs, 1) << "always on top beats depth, the higher sort order first";
    EXPECT_EQ(onTopLow->downs, 0);
    // Still the count from the first tap: the second one did not pass through to the labels below.
    EXPECT_EQ(near->downs, 1);
}

TEST_F(WorldCanvasTest, AFacingCanvasTurnsWithTheCameraAndIsHitWhereItIsSeen) {
    PointerCounter* label = Label("Label", {0, 0, 0});
    Canvas* canvasComponent = label->gameObject->Parent()->GetComponent<Canvas>();
    canvasComponent->faceCamera = true;
    engine.Step(1);
    EXPECT_NEAR(glm::distance(canvasComponent->transform->Forward(), glm::vec3(0, 0, 1)), 0, 1e-5f);

    // The camera swings round to look along +X from the label's left.
    projection.yaw = 90;
    // The origin is again 10 m straight ahead, so the label stays at the screen centre and only
    // the viewing direction has changed.
    projection.position = {-10, 0, 0};
    engine.Step(1);
    EXPECT_NEAR(glm::distance(canvasComponent->transform->Forward(), projection.Forward()), 0,
                1e-5f);
    EXPECT_NEAR(canvasComponent->transform->Up().y, 1, 1e-5f) << "kept upright";
    engine::UiRect onScreen = RectOf(*label->gameObject)->ScreenRect();
    // An unturned canvas would have its 4 m width along the view direction and project to a width
    // of zero.
    EXPECT_NEAR(onScreen.width, 400, 1e-2f) << "seen face on, not edge on";
    // 150 pixels is 1.5 m from the middle, inside the 2 m half width only if the canvas has
    // turned.
    Tap(kCenter + glm::vec2(150, 0));
    EXPECT_EQ(label->downs, 1);

    // Without faceCamera, the same view sees it edge on: nothing to hit.
    canvasComponent->faceCamera = false;
    // Switching the flag off leaves the last rotation in place, so the identity is set by hand.
    // The plane then contains the view direction +X and the ray runs parallel to it.
    canvasComponent->transform->SetRotation(glm::quat(1, 0, 0, 0));
    engine.Step(1);
    Tap(kCenter + glm::vec2(150, 0));
    // Still the one press from before.
    EXPECT_EQ(label->downs, 1);
}

TEST_F(WorldCanvasTest, ASliderOnAWorldCanvasFollowsTheDrag) {
    PointerCounter* label = Label("Panel", {0, 0, 5});
    auto* slider = label->gameObject->AddComponent<engine::Slider>();
    engine.Step(1);
    // Pressed at the left end, dragged to three quarters of the 400-pixel track.
    Drag(kCenter + glm::vec2(-199, 0), kCenter + glm::vec2(100, 0));
    // The press at -199 is one pixel in from the left edge at -200. The drag ends at (100 + 200) /
    // 400 = 0.75, and the tolerance allows for 4 pixels.
    EXPECT_NEAR(slider->Value(), 0.75f, 0.01f);
}

TEST_F(WorldCanvasTest, AWorldLabelMadeInCodeRisesWithItsTransform) {
    engine::WorldLabelSettings settings;
    settings.text = "+250";
    settings.position = {0, 1, 5};
    // The tap at the end of the test needs the text to take pointer hits.
    settings.raycastTarget = true;
    engine::WorldLabel label = engine::CreateWorldLabel(engine, settings);
    auto* counter = label.text->gameObject->AddComponent<PointerCounter>();
    engine.Step(1);
    EXPECT_EQ(label.text->text, "+250");
    Canvas* canvasComponent = label.canvas->GetComponent<Canvas>();
    EXPECT_TRUE(canvasComponent->InWorld());
    EXPECT_TRUE(canvasComponent->faceCamera);
    EXPECT_NEAR(RectOf(*label.text->gameObject)->ScreenRect().Center().y, 960 + 100, 1e-2f);
    engine::Tween::Move(label.canvas->transform, {0, 2.5f, 5}, 0.5f);  // rises
    // At 60 frames a second the half-second tween takes 30 frames, so 40 steps leave it finished
    // at y = 2.5, which is 250 pixels above the centre.
    engine.Step(40);
    EXPECT_NEAR(RectOf(*label.text->gameObject)->ScreenRect().Center().y, 960 + 250, 1e-2f);
    // Aimed at where the label has risen to, so hit testing must follow the moved transform as
    // well as the drawing.
    Tap(kCenter + glm::vec2(0, 250));
    EXPECT_EQ(counter->downs, 1);

    engine::LogCapture log;
    // A zero width is reported as an error but still yields a usable label, with 400 x 100 in
    // place of the whole bad size.
    settings.size = {0, 100};
    engine::WorldLabel fallback = engine::CreateWorldLabel(engine, settings);
    EXPECT_TRUE(log.ContainsError("must be above zero"));
    EXPECT_EQ(fallback.canvas->GetComponent<Canvas>()->CanvasSize(), glm::vec2(400, 100));
}

TEST_F(WorldCanvasTest, ModesAndSwitchesLoadFromSceneData) {
    cqtest::TempAssets assets;
    assets.Write("scenes/labels.json", R"({"objects": [
      {"id": "label", "scale": [0.01, 0.01, 0.01], "components": [
         {"type": "RectTransform", "sizeDelta": [300, 80]},
         {"type": "Canvas", "renderMode": "WorldSpace", "faceCamera": true, "alwaysOnTop": true}],
       "children": [{"id": "text", "components": [{"type": "RectTransform"},
         {"type": "Text", "text": "Pick me"}]}]}
    ]})");
    // A second engine reads the temporary folder as its assets; the fixture's own engine takes no
    // part in this test.
    engine::Engine game(engine::EngineSettings{assets.Dir(), 1});
    game.input.screenSize = {1080, 1920};
    game.scenes.LoadScene("labels");
    // The scene is loaded at the start of a frame, so its objects can be found only after this
    // step.
    game.Step(1);
    auto* loaded = game.Find("label")->GetComponent<Canvas>();
    EXPECT_TRUE(loaded->InWorld());
    EXPECT_TRUE(loaded->faceCamera);
    EXPECT_TRUE(loaded->alwaysOnTop);
    // The scene's 300 x 80 differs from the 400 x 100 used elsewhere, so a size that was not read
    // from the data would show up here.
    EXPECT_EQ(loaded->CanvasSize(), glm::vec2(300, 80));
}

}  // namespace

CQ_REGISTER_COMPONENT(PointerCounter)
