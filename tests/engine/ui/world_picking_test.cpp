// Pointers reaching world objects through the physics ray cast: the rope-end flow of a
// touch on a collider switching a touch drag on, and UI in front blocking it.
#include <gtest/gtest.h>

#include "engine/physics/physics_module.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/ui/touch_drag.h"
#include "ui_fixture.h"

namespace {

using uitest::kCenter;

// Like a rope end: a touch on its collider switches its drag on, the release off.
class GrabbedEnd : public engine::Behaviour,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler {
  public:
    engine::Ref<engine::TouchDrag> drag;
    int downs = 0;
    void OnPointerDown(const engine::PointerEventData&) override {
        ++downs;
        drag->SetEnabled(true);
    }
    void OnPointerUp(const engine::PointerEventData&) override { drag->SetEnabled(false); }
};

class WorldPickingTest : public uitest::UiTest {
  public:
    uitest::TestProjection projection;
    engine::GameObject* end = nullptr;
    GrabbedEnd* grabbed = nullptr;

    // A 1 m box at (0, 0, 5): on screen a 100-pixel square around the centre.
    WorldPickingTest() {
        engine.GetOrAddModule<engine::PhysicsModule>();
        ui.SetScreenProjection(&projection);
        end = Make("RopeEnd");
        end->transform->SetPosition({0, 0, 5});
        end->AddComponent<engine::BoxCollider>();
        auto* drag = end->AddComponent<engine::TouchDrag>();
        drag->SetEnabled(false);
        grabbed = end->AddComponent<GrabbedEnd>();
        grabbed->drag = drag;
        engine.Step(1);
    }
    ~WorldPickingTest() override { ui.SetScreenProjection(nullptr); }
};

TEST_F(WorldPickingTest, TouchOnTheColliderDragsItAlong) {
    engine.input.QueuePointerDown(0, kCenter + glm::vec2(20, 0));
    engine.Step(2);
    EXPECT_EQ(grabbed->downs, 1);
    EXPECT_FALSE(ui.Events().IsPointerOverUI(0));
    for (int i = 1; i <= 10; ++i) {
        engine.input.QueuePointerMove(0, kCenter + glm::vec2(20 + 30 * i, 15 * i));
        engine.Step(1);
    }
    engine.Step(1);
    glm::vec3 at = end->transform->Position();
    EXPECT_NEAR(at.x, 3.0f, 1e-3f);
    EXPECT_NEAR(at.y, 1.5f, 1e-3f);
    EXPECT_NEAR(at.z, 5.0f, 1e-4f);
    engine.input.QueuePointerUp(0, kCenter + glm::vec2(320, 150));
    engine.Step(1);
    EXPECT_FALSE(end->GetComponent<engine::TouchDrag>()->IsEnabled());
}

TEST_F(WorldPickingTest, MissesAndUiInFrontReachNothing) {
    Tap(kCenter + glm::vec2(200, 0));  // beside the box
    EXPECT_EQ(grabbed->downs, 0);
    MakeImage("Panel", {0, 0}, {300, 300});
    Tap(kCenter);
    EXPECT_EQ(grabbed->downs, 0) << "the HUD panel is in front";
}

}  // namespace

CQ_REGISTER_COMPONENT(GrabbedEnd)
