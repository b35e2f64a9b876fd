// A steady UI frame (layout, pointer events, drawing, scrolling, the HUD widgets, the
// driving controls feeding a truck, a rope drawn from its particles) allocates nothing.
#include <gtest/gtest.h>

#include <cmath>

#include "support/allocation/allocation_counter.h"

#include "engine/data/scene_builder.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/render/line_renderer.h"
#include "engine/render/rope_line.h"
#include "engine/rope/verlet_rope.h"
#include "engine/ui/driving_controls.h"
#include "engine/ui/layout.h"
#include "engine/ui/mask.h"
#include "engine/ui/screen_marker.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/virtual_joystick.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_manager.h"
#include "ui_fixture.h"

namespace {

using uitest::kCenter;

// Measures heap allocations over frames of a busy but unchanging scene. The tests share one
// pattern: build the scene, run warm-up frames so that buffers reach their size, then run the same
// frames again and expect a count of zero. Further checks at the end prove that the scene was
// really working, since an idle one would pass too easily. Building and the final checks may
// allocate, so they stay outside the counted span.
class UiSteadyState : public uitest::UiTest {};

TEST_F(UiSteadyState, FramesWithPointersAllocateNothing) {
    engine::GameObject* view = MakeRect("View", {0, 200}, {600, 600});
    view->AddComponent<engine::Image>();
    view->AddComponent<engine::Mask>();
    engine::GameObject* list = MakeRect("List", {0, 0}, {600, 0}, view);
    auto* listRect = list->GetComponent<engine::RectTransform>();
    // Anchors and pivot at the top centre pin the list's upper edge, so the height that the fitter
    // gives it extends downwards.
    listRect->anchorMin = listRect->anchorMax = listRect->pivot = {0.5f, 1};
    list->AddComponent<engine::VerticalLayoutGroup>()->spacing = 10;
    list->AddComponent<engine::ContentSizeFitter>()->verticalFit = engine::FitMode::PreferredSize;
    int clicks = 0;
    for (int i = 0; i < 30; ++i) {
        engine::Button* card = MakeButton("Card", {0, 0}, {600, 120}, &clicks, list);
        auto* label =
            MakeRect("Label", {0, 0}, {500, 100}, card->gameObject)->AddComponent<engine::Text>();
        label->text = "<color=#FFD900>MISSION</color> 01";
        label->bestFit = true;
        MakeImage("Stars", {0, 0}, {100, 30}, card->gameObject)->type = engine::ImageType::Sliced;
    }
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->content = listRect;
    engine::Image* health = MakeImage("Health", {0, -700}, {500, 40});
    health->type = engine::ImageType::Filled;
    health->fillMethod = engine::FillMethod::Radial360;
    auto* stick = MakeImage("Stick", {-300, -600}, {300, 300})
                      ->gameObject->AddComponent<engine::VirtualJoystick>();

    // Warm up: a drag on the list and a held stick, so every path has run once.
    auto frames = [&](int count, float wiggle) {
        for (int i = 0; i < count; ++i) {
            // The drag offset climbs from 0 to 190 and jumps back every 20 frames, so the list
            // keeps scrolling in both directions.
            engine.input.QueuePointerMove(0, kCenter + glm::vec2(0, 200 + wiggle * (i % 20)));
            engine.input.QueuePointerMove(1, kCenter + glm::vec2(-300 + (i % 7) * 10, -600));
            // A new fill amount each frame, from 0 to 0.9, keeps the radial image from standing
            // still.
            health->SetFillAmount((i % 10) / 10.0f);
            engine.Step(1);
        }
    };
    // Neither pointer is released, so the drag and the held stick last through warm-up and
    // measurement alike.
    engine.input.QueuePointerDown(0, kCenter + glm::vec2(0, 200));
    engine.input.QueuePointerDown(1, kCenter + glm::vec2(-300, -600));
    frames(60, 10);
    long before = cqtest::AllocationCount();
    frames(120, 10);
    EXPECT_EQ(cqtest::AllocationCount() - before, 0);
    EXPECT_TRUE(stick->IsHeld());
    // At least one command for each of the 30 cards would not be enough; the bound makes sure that
    // a full screen was drawn.
    EXPECT_GT(ui.DrawList().Commands().size(), 30u);
}

TEST_F(UiSteadyState, DrivingThroughTheControlsUnderASwingingRopeAllocatesNothing) {
    engine::GameObject* ground = Make("Ground");
    // The box is 1 high and centred at -0.5, which puts its upper face at height 0.
    ground->transform->SetPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->size = {200, 1, 600};
    engine::GameObject* truck = engine::SceneBuilder::InstantiatePrefab(engine, "trucks/truck_2");
    ASSERT_NE(truck, nullptr);
    auto* vehicle = truck->GetComponent<engine::VehicleController>();
    vehicle->StartEngine();
    engine::VehicleManager::Of(engine).SetActivePlayerVehicle(vehicle);
    engine::VehicleManager::Of(engine).SetInputMode(engine::MobileInputMode::SteeringWheel);
    engine::GameObject* controls =
        engine::SceneBuilder::InstantiatePrefab(engine, "ui/driving_controls", canvas->transform);
    ASSERT_NE(controls, nullptr);

    // A rope hanging from a moving point, drawn in the rope object's own space.
    engine::GameObject* top = Make("Top");
    top->transform->SetPosition({0, 10, 0});
    engine::GameObject* ropeObject = Make("Rope");
    ropeObject->transform->SetPosition({2, 1, 0});
    auto* rope = ropeObject->AddComponent<engine::VerletRope>();
    rope->restLength = 4;
    rope->startAttachment = top->transform;
    rope->Rebuild();
    auto* line = ropeObject->AddComponent<engine::LineRenderer>();
    // With local positions the line has to convert the rope's world-space particles, which puts
    // that conversion into the measured frames.
    line->useWorldSpace = false;
    ropeObject->AddComponent<engine::RopeLine>();

    auto centre = [&](const char* child) {
        return engine::RectOf(*controls->transform->Find(child)->gameObject)->ScreenRect().Center();
    };
    // One frame lays out the controls, so the screen centres read below are valid.
    engine.Step(1);
    const glm::vec2 wheel = centre("SteeringWheel");
    engine.input.QueuePointerDown(0, centre("Gas"));
    // Pressed straight above the wheel's centre, at 90 degrees, which is where the motion below
    // begins, so the grip does not jump on the first frame.
    engine.input.QueuePointerDown(1, wheel + glm::vec2(0, 100));
    auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            // The grip swings between 60 and 120 degrees on a circle of radius 100, steering both
            // ways while the gas stays pressed.
            const float a = glm::radians(90.0f - 30.0f * std::sin(0.05f * float(i)));
            engine.input.QueuePointerMove(1, wheel + 100.0f * glm::vec2(std::cos(a), std::sin(a)));
            top->transform->SetPosition({std::sin(0.03f * float(i)), 10, 0});
            engine.Step(1);
        }
    };
    frames(120);
    cqtest::CountAllocations count;
    frames(120);
    EXPECT_EQ(count.Count(), 0);
    EXPECT_GT(vehicle->Speed(), 2.0f) << "the gas pedal drove it";
    // The sizes must match before the loop indexes both lists. The rope object is neither turned
    // nor scaled, so subtracting its position is the whole conversion to local space.
    ASSERT_EQ(line->positions.size(), rope->Positions().size());
    for (size_t i = 0; i < line->positions.size(); ++i) {
        const glm::vec3 local = rope->Positions()[i] - glm::vec3(2, 1, 0);
        EXPECT_NEAR(glm::distance(line->positions[i], local), 0.0f, 1e-4f) << i;
    }
}

}  // namespace

class ProjectedSteadyState : public uitest::UiTest {
  public:
    uitest::TestProjection projection;
    ProjectedSteadyState() { ui.SetScreenProjection(&projection); }
    // The projection is a member and is destroyed before the base fixture, so the UI must let go
    // of its pointer first.
    ~ProjectedSteadyState() override { ui.SetScreenProjection(nullptr); }
};

// A truck driving off: the marker's whole-metre figure changes every few frames.
TEST_F(ProjectedSteadyState, AMarkerCountingTheDistanceAllocatesNothing) {
    engine::GameObject* finish = Make("Finish");
    engine::Image* marker = MakeImage("Marker", {0, 0}, {80, 80});
    auto* label =
        MakeRect("Distance", {0, -60}, {200, 40}, marker->gameObject)->AddComponent<engine::Text>();
    auto* hud = marker->gameObject->AddComponent<engine::ScreenMarker>();
    hud->target = finish->transform;
    hud->distanceText = label;
    float z = 100;
    auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            // Over the 120 counted frames the target moves 36 units, so the label's text is
            // rewritten many times while counting.
            z += 0.3f;
            finish->transform->SetPosition({0, 0, z});
            engine.Step(1);
        }
    };
    frames(60);
    cqtest::CountAllocations count;
    frames(120);
    EXPECT_EQ(count.Count(), 0);
    // After 180 frames z is about 154, and the expected distance is 10 more, so the label reads
    // 164 m. The string built here comes after the count was read.
    EXPECT_EQ(label->text, std::to_string(std::lround(z + 10)) + " m");
}
