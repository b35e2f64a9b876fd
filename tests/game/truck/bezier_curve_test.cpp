// The steering guide: the curve's points on a real line renderer, its bend and turn at full
// lock either way, its switch, and a steady frame that allocates nothing.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/data/scene_builder.h"
#include "engine/render/line_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/vehicle/vehicle_manager.h"
#include "game/truck/bezier_curve.h"
#include "support/allocation/allocation_counter.h"
#include "support/engine_fixture.h"

namespace {

using engine::GameObject;
using game::BezierCurve;

// Builds a truck with a steering guide under it, turns a wheel picture and checks the line that
// results. The wheel's local z angle moves the last control point sideways and turns the guide,
// and the curve through the three points is then written into a line renderer copied from a
// template. All of this happens during a frame, so a step has to follow each turn before anything
// is read. The guide is wired while inactive, so it wakes with its template, points and wheel in
// place.
class SteeringGuide : public cqtest::EngineTest {
  public:
    // The initialisers run in declaration order, so each parent has to be declared before the
    // objects placed under it.
    GameObject* truck = Make("Truck");
    GameObject* guide = Make("Guide", truck->transform);
    GameObject* start = Make("Start", guide->transform);
    GameObject* middle = Make("Middle", guide->transform);
    GameObject* end = Make("End", guide->transform);
    GameObject* wheel = Make("SteeringWheel");
    GameObject* lineTemplate = Make("GuideLine");
    BezierCurve* curve = nullptr;

    SteeringGuide() {
        // With these offsets the guide is at (3, 0.1, 2) in the world, and the three points lie at
        // different heights above it. A line that simply copied their heights would not pass as
        // flat.
        truck->transform->SetPosition({3, 0, 0});
        guide->transform->SetLocalPosition({0, 0.1f, 2});
        start->transform->SetLocalPosition({0, 0.5f, 0});
        middle->transform->SetLocalPosition({0, 1, 5});
        end->transform->SetLocalPosition({0, 2, 10});
        lineTemplate->AddComponent<engine::LineRenderer>();
        lineTemplate->SetActive(false);  // a template, as scenes keep them
        guide->SetActive(false);
        curve = guide->AddComponent<BezierCurve>();
        curve->linePrefab = lineTemplate;
        curve->controlPoints = {start->transform, middle->transform, end->transform};
        curve->wheelTransform = wheel->transform;
        guide->SetActive(true);
    }

    // Usable only once the curve has its renderer; the pointer is not checked here.
    engine::LineRenderer& Line() const { return *curve->lineRenderer; }
    void TurnWheel(float degrees) { wheel->transform->SetLocalEulerAngles({0, 0, degrees}); }
    // Folds the angle into -180 to 180, so a yaw stored as 350 degrees reads as -10 and can be
    // compared with the signed cases.
    float GuideYaw() const {
        return std::remainder(guide->transform->LocalEulerAngles().y, 360.0f);
    }
};

TEST_F(SteeringGuide, TheLineFollowsTheCurveAtTheGuidesHeight) {
    engine.Step();
    ASSERT_NE(curve->myLine.Get(), nullptr);
    EXPECT_NE(curve->myLine.Get(), lineTemplate) << "its own copy of the template";
    EXPECT_TRUE(curve->myLine->ActiveInHierarchy());
    ASSERT_EQ(Line().PositionCount(), 50);
    EXPECT_FLOAT_EQ(Line().startWidth, 0.35f);
    EXPECT_FLOAT_EQ(Line().endWidth, 0.35f);
    EXPECT_EQ(curve->midPoint.Get(), middle->transform);
    EXPECT_EQ(curve->lastPoint.Get(), end->transform);

    const glm::vec3 p0 = start->transform->Position(), p1 = middle->transform->Position(),
                    p2 = end->transform->Position();
    // Fifty points have 49 gaps, so dividing by 49 makes point 0 the exact start and point 49 the
    // exact end. Dividing by 50 would stop the line short.
    for (int i : {0, 10, 25, 49}) {
        // The curve gives x and z only; the height is the guide's own 0.1 at every point.
        const glm::vec3 on = BezierCurve::QuadraticPoint(p0, p1, p2, i / 49.0f);
        EXPECT_LT(glm::distance(Line().GetPosition(i), glm::vec3(on.x, 0.1f, on.z)), 1e-4f)
            << "point " << i;
    }
    EXPECT_LT(glm::distance(Line().GetPosition(0), glm::vec3(3, 0.1f, 2)), 1e-4f);
    EXPECT_LT(glm::distance(Line().GetPosition(49), glm::vec3(3, 0.1f, 12)), 1e-4f);
}

TEST_F(SteeringGuide, TheWheelBendsTheEndAndTurnsTheGuide) {
    struct Case {
        float wheel;  // local z of the wheel picture, degrees
        float endX, yaw;
        const char* what;
    };
    // The bend has the opposite sign to the picture's angle and grows in proportion: 60 of 120
    // degrees gives half of 10, so -5. An angle of 240 is 120 short of a full turn, which makes it
    // -120 and the result +10.
    const Case cases[] = {
        {120, -10, -10, "full lock one way: 10 units and 10 degrees"},
        {-120, 10, 10, "full lock the other way mirrors it"},
        {60, -5, -5, "half lock, half of both"},
        {0, 0, 0, "straight"},
        {240, 10, 10, "240 reads as -120"},
    };
    engine.Step();
    // The cases share one guide and each gets a single frame, so the result must follow the
    // current angle alone and not build on the previous case.
    for (const Case& c : cases) {
        TurnWheel(c.wheel);
        engine.Step();
        EXPECT_NEAR(end->transform->LocalPosition().x, c.endX, 1e-3f) << c.what;
        EXPECT_FLOAT_EQ(end->transform->LocalPosition().z, 10) << "only sideways";
        EXPECT_NEAR(GuideYaw(), c.yaw, 1e-3f) << c.what;
        EXPECT_NEAR(guide->transform->LocalEulerAngles().x, 0, 1e-3f);
    }
    TurnWheel(120);
    engine.Step(2);
    const glm::vec3 last = Line().GetPosition(49);
    // The end point's world x and z are kept and its height is replaced by the guide's, because
    // the drawn line stays flat.
    EXPECT_LT(glm::distance(last, end->transform->Position() * glm::vec3(1, 0, 1) +
                                      glm::vec3(0, guide->transform->Position().y, 0)),
              1e-3f)
        << "the line ends at the bent end";
    EXPECT_GT(std::abs(last.x - 3), 5) << "well to the side of the truck";
}

TEST_F(SteeringGuide, TheLineIsShownAndHiddenWithTheGuide) {
    engine.Step();
    // Fetched while the guide is on, so the same object can be watched through the switches that
    // follow.
    GameObject* line = curve->myLine.Get();
    curve->SetEnabled(false);
    // ActiveSelf looks at the line object's own switch, so hiding a parent would not be enough to
    // pass.
    EXPECT_FALSE(line->ActiveSelf());
    curve->SetEnabled(true);
    EXPECT_TRUE(line->ActiveSelf());
    truck->SetActive(false);
    EXPECT_FALSE(line->ActiveSelf()) << "the truck put away takes its guide";
    truck->SetActive(true);
    // The reference reads as null once its object is destroyed, whereas the plain pointer must not
    // be used after that point.
    const engine::Ref<GameObject> made = line;
    engine.Destroy(truck);
    // The destruction is checked after a frame has run.
    engine.Step();
    EXPECT_EQ(made.Get(), nullptr) << "the line goes with its truck";
    EXPECT_EQ(engine.Find("GuideLine(Clone)"), nullptr);
}

TEST_F(SteeringGuide, WithoutAWheelTheGuideStaysStraight) {
    // Cleared before the first frame, so the guide has never had a wheel angle to work from.
    curve->wheelTransform = nullptr;  // and no HUD in this scene
    engine.Step(3);
    EXPECT_FLOAT_EQ(end->transform->LocalPosition().x, 0);
    EXPECT_NEAR(GuideYaw(), 0, 1e-4f);
    EXPECT_EQ(Line().PositionCount(), 50) << "still drawn";
}

TEST_F(SteeringGuide, ATemplateWithoutALineIsSaidAndNothingBreaks) {
    GameObject* other = Make("Other");
    other->SetActive(false);
    auto* broken = other->AddComponent<BezierCurve>();
    broken->linePrefab = Make("NotALine");
    // Two separate mistakes in one component: the template has no line and the middle point is
    // missing. Both must be reported, so the first may not hide the second.
    broken->controlPoints = {start->transform, nullptr, end->transform};
    engine::LogCapture log;
    // Waking the object comes after the capture starts, so errors raised on waking are caught too.
    // The three frames then show that updating goes on without a line.
    other->SetActive(true);
    engine.Step(3);
    EXPECT_TRUE(log.ContainsError("has no LineRenderer"));
    EXPECT_TRUE(log.ContainsError("controlPoints needs its start, middle and end"));
}

TEST_F(SteeringGuide, ASteadyFrameAllocatesNothing) {
    engine.Step(5);
    TurnWheel(45);
    // These frames let buffers that are filled on first use, or on the first turn of the wheel,
    // get their memory before counting begins.
    engine.Step(5);
    cqtest::CountAllocations count;
    for (int i = 0; i < 30; ++i) {
        // Sweeps from -100 to 103 degrees in steps of 7, so the points have to be worked out anew
        // in each counted frame.
        TurnWheel(static_cast<float>(i * 7 - 100));
        engine.Step();
    }
    EXPECT_EQ(count.Count(), 0);
}

// The HUD's own wheel, turned by a finger past half a turn: its picture's rotation then
// reads the other way round (-200 degrees is +160), and the guide must not flip.
TEST_F(SteeringGuide, AWheelTurnedPastHalfATurnKeepsBendingTheSameWay) {
    engine.input.screenSize = {1080, 1920};
    GameObject* hud = Make("Hud");
    hud->AddComponent<engine::RectTransform>();
    hud->AddComponent<engine::Canvas>();
    GameObject* controls =
        engine::SceneBuilder::InstantiatePrefab(engine, "ui/driving_controls", hud->transform);
    ASSERT_NE(controls, nullptr);
    // Selects the wheel among the HUD's input modes before the finger touches it.
    engine::VehicleManager::Of(engine).SetInputMode(engine::MobileInputMode::SteeringWheel);
    engine::Transform* wheelPicture = controls->transform->Find("SteeringWheel");
    ASSERT_NE(wheelPicture, nullptr);
    auto* steering = wheelPicture->gameObject->GetComponent<engine::SteeringWheel>();
    ASSERT_NE(steering, nullptr);
    guide->SetActive(false);
    guide->SetActive(true);
    curve->wheelTransform = wheelPicture;
    // The guide divides by its own maximum, so it must match the wheel's real lock, or full lock
    // would not give the full bend.
    curve->maxSteerAngle = steering->maximumSteeringAngle;
    engine.Step(2);

    // Grab the wheel at its top and sweep clockwise round to full lock.
    const glm::vec2 centre = engine::RectOf(*wheelPicture->gameObject)->ScreenRect().Center();
    const float r = 120;
    engine.input.QueuePointerDown(0, centre + glm::vec2(0, r));
    engine.Step();
    float sideSeen = 0;
    for (int i = 1; i <= 30; ++i) {
        // Starts at 90 degrees, the top of the wheel, and goes clockwise in steps of 10. After 30
        // steps the finger has swept 300 degrees and is at -210.
        const float rad = glm::radians(90.0f - 10.0f * i);
        engine.input.QueuePointerMove(0, centre + r * glm::vec2(std::cos(rad), std::sin(rad)));
        engine.Step();
        const float x = end->transform->LocalPosition().x;
        // Compared with the furthest point so far. If the guide read the picture's rotation alone,
        // the end would jump to the left on passing 180 degrees and fail here.
        EXPECT_GE(x, sideSeen - 1e-3f) << "the end only moves further right as the wheel turns";
        sideSeen = std::max(sideSeen, x);
    }
    ASSERT_GT(steering->Angle(), 180) << "past half a turn";
    // The bend follows the wheel's own angle, which keeps counting past half a turn: at nine
    // tenths of full lock the end is 9 units to the side.
    EXPECT_NEAR(end->transform->LocalPosition().x, 10 * steering->Angle() / curve->maxSteerAngle,
                1e-3f);
    EXPECT_GT(GuideYaw(), 9) << "turned right, towards the bend";
    engine.input.QueuePointerUp(0, centre);
    engine.Step();
}

}  // namespace
