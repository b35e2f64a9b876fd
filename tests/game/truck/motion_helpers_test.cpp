// The small movers: the to-and-fro swing with the needle's zones (UI and 3D), the fixed
// rotation, the two camera-facing helpers, and the breakable prop kicked apart by key Z.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <set>

#include "engine/core/log.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/truck/lock_rotation.h"
#include "game/truck/look_at_towards_camera.h"
#include "game/truck/path_move_controller.h"
#include "game/truck/ping_pong_movement.h"
#include "game/truck/ui_look_at_camera.h"
#include "support/allocation/allocation_counter.h"
#include "support/engine_fixture.h"

namespace {

using engine::GameObject;
using game::PingPongMovement;

// Runs the small movement components on a headless engine and compares their transforms with
// values worked out by hand. Movers builds swings and steps them frame by frame, FacingTheCamera
// adds a tagged camera for the components that turn by it, and BreakableProp assembles a prop from
// an intact body and loose pieces. Objects whose set-up has to be complete before they go live are
// built switched off and turned on last.
float Wrapped(float degrees) {
    // std::remainder takes off the nearest whole turn, leaving -180 to 180, so an Euler angle read
    // as 350 compares as the -10 the swing produced.
    return std::remainder(degrees, 360.0f);
}

TEST(NeedleZones, BordersOfTheFourZones) {
    struct Case {
        float angle;
        int current, zone;
    };
    // A border belongs to the zone further out: 9.9 is still zone 3, 10 is already zone 2. From 85
    // on no zone applies and the current one is handed back, which is why 85 gives 2 and 170 gives
    // 1.
    const Case cases[] = {
        {0, 0, 3},     {9.9f, 0, 3}, {10, 3, 2},    {34.9f, 0, 2}, {35, 0, 1},
        {59.9f, 0, 1}, {60, 3, 0},   {84.9f, 3, 0}, {85, 2, 2},    {170, 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PingPongMovement::ZoneOf(c.angle, c.current), c.zone) << c.angle;
}

class Movers : public cqtest::EngineTest {
  public:
    PingPongMovement* Swing(GameObject* object, PingPongMovement::Type type,
                            PingPongMovement::Axis axis, float amplitude, float speed) {
        auto* swing = object->AddComponent<PingPongMovement>();
        swing->type = type;
        swing->axis = axis;
        swing->targetValue = amplitude;
        swing->speed = speed;
        return swing;
    }
    // Runs SECONDS of frames, calling CHECK after each.
    template <class Check>
    void EachFrame(float seconds, Check&& check) {
        // Counts 60 frames to the second, so 3.2 seconds is 192 checks.
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            engine.Step();
            check();
        }
    }
    GameObject* UiObject(const char* name) {
        GameObject* canvas = Make("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        GameObject* object = Make(name, canvas->transform);
        // Stays off until the caller has added the swing, so the layer, the rectangle and the
        // swing's settings are all in place when the object goes live.
        object->SetActive(false);
        object->SetLayer(PingPongMovement::kUiLayer);
        object->AddComponent<engine::RectTransform>();
        return object;
    }
};

// The needle of a 3D dial: before, the zone was read from a UI rectangle it does not have.
TEST_F(Movers, AThreeDNeedleReadsItsZonesFromItsOwnAngle) {
    GameObject* needle = Make("Needle");
    auto* swing = Swing(needle, PingPongMovement::Type::rotation, PingPongMovement::Axis::z, 90, 3);
    engine::LogCapture log;
    std::set<float> readings;
    float widest = 0;
    EachFrame(4, [&] {
        const float z = Wrapped(needle->transform->LocalEulerAngles().z);
        widest = std::max(widest, std::abs(z));
        // GetCurrentValue keeps the sign of the swing, while angle below is its size alone, as the
        // zones are the same on both sides.
        EXPECT_NEAR(swing->GetCurrentValue(), z, 1e-3f);
        EXPECT_NEAR(swing->angle, std::abs(z), 1e-2f);
        // Indexed by zone: 0, the outermost, reads 1.2 and 3, around the centre, reads 1.5.
        const float expected[] = {1.2f, 1.3f, 1.4f, 1.5f};
        // Below 85 the zone follows from the angle alone, so the 0 passed as current zone has no
        // bearing. Further out the reading depends on the zone held before, which this lookup does
        // not know.
        if (swing->angle < 85) {
            EXPECT_FLOAT_EQ(swing->GetMeterValue(),
                            expected[PingPongMovement::ZoneOf(swing->angle, 0)])
                << "at " << swing->angle << " degrees";
        }
        // Collected on every frame, including those past 85 degrees, so a fifth value anywhere in
        // the swing would fail the set comparison at the end.
        readings.insert(swing->GetMeterValue());
        EXPECT_NEAR(needle->transform->LocalEulerAngles().x, 0, 1e-3f);
    });
    // Past 85 degrees the needle has also been through the stretch where the last zone is held.
    EXPECT_GT(widest, 85) << "it swings out to the amplitude";
    EXPECT_LE(widest, 90.01f);
    EXPECT_EQ(readings, (std::set<float>{1.2f, 1.3f, 1.4f, 1.5f})) << "all four zones read";
    EXPECT_EQ(log.lines.size(), 0u);
}

TEST_F(Movers, AUiNeedleTurnsItsRectangle) {
    GameObject* needle = UiObject("Needle");
    auto* swing = Swing(needle, PingPongMovement::Type::rotation, PingPongMovement::Axis::z, 70, 2);
    needle->SetActive(true);
    EXPECT_TRUE(swing->isUi);
    // Each flag stays set once its reading has turned up, as the needle is in a given zone on some
    // frames only.
    bool sawCentre = false, sawEdge = false;
    EachFrame(3.2f, [&] {
        EXPECT_NEAR(swing->angle, std::abs(Wrapped(needle->transform->LocalEulerAngles().z)),
                    1e-2f);
        sawCentre = sawCentre || swing->GetMeterValue() == 1.5f;
        sawEdge = sawEdge || swing->GetMeterValue() == 1.2f;
    });
    EXPECT_TRUE(sawCentre);
    EXPECT_TRUE(sawEdge) << "70 degrees reaches the outermost zone";
}

TEST_F(Movers, ASlideSwingsBetweenMinusAndPlusTheAmplitude) {
    struct Case {
        bool ui;
        PingPongMovement::Axis axis;
        const char* what;
    };
    const Case cases[] = {
        {false, PingPongMovement::Axis::y, "a prop bobs up and down"},
        {false, PingPongMovement::Axis::z, "a prop slides forwards and back"},
        {true, PingPongMovement::Axis::x, "a UI element slides sideways"},
        {true, PingPongMovement::Axis::y, "a UI element slides up and down"},
    };
    for (const Case& c : cases) {
        GameObject* object = c.ui ? UiObject(c.what) : Make(c.what);
        auto* swing = Swing(object, PingPongMovement::Type::positon, c.axis, 2, 4);
        object->SetActive(true);
        // Used as a vector index, so the checks rely on the axes being numbered x 0, y 1, z 2.
        const int a = static_cast<int>(c.axis);
        float low = 0, high = 0;
        EachFrame(2, [&] {
            const float value = swing->GetCurrentValue();
            low = std::min(low, value);
            high = std::max(high, value);
            // The phase comes from the engine's running clock, not from when the object was
            // switched on, so later cases start in mid-swing.
            EXPECT_NEAR(value, 2 * std::sin(engine.time.time * 4), 1e-3f) << c.what;
            if (c.ui) {
                auto* rect = object->GetComponent<engine::RectTransform>();
                // 1 - a picks the other of the two coordinates. It holds for x and y only, so the
                // UI cases have no z.
                EXPECT_FLOAT_EQ(rect->AnchoredPosition()[1 - a], 0) << c.what;
            } else {
                // Blanks the moving axis in a copy; what is left must be exactly zero.
                glm::vec3 p = object->transform->LocalPosition();
                p[a] = 0;
                EXPECT_EQ(p, glm::vec3(0)) << "the other axes stay at 0: " << c.what;
            }
        });
        // Two seconds at speed 4 is 8 radians, more than a full cycle of 6.28, so both ends are
        // passed. A frame advances about 0.067 radians, close enough for some frame to land above
        // 1.95.
        EXPECT_LT(low, -1.95f) << c.what;
        EXPECT_GT(high, 1.95f) << c.what;
        EXPECT_GE(low, -2.0001f) << c.what;
        EXPECT_LE(high, 2.0001f) << c.what;
        object->SetActive(false);
    }
}

TEST_F(Movers, AUiLayerObjectWithoutARectangleSaysSoOnceAndStillSlides) {
    GameObject* object = Make("Loose");
    object->SetActive(false);
    object->SetLayer(PingPongMovement::kUiLayer);
    Swing(object, PingPongMovement::Type::positon, PingPongMovement::Axis::x, 1, 5);
    // Capturing starts before the object is switched on, so a message given at that moment is
    // counted along with those of the following second.
    engine::LogCapture log;
    object->SetActive(true);
    engine.RunSeconds(1);
    EXPECT_EQ(log.Count("has no RectTransform"), 1);
    EXPECT_NE(object->transform->LocalPosition().x, 0);
}

TEST_F(Movers, LockRotationHoldsTheWorldRotationUnderATurningParent) {
    GameObject* truck = Make("Truck");
    GameObject* marker = Make("Marker", truck->transform);
    marker->AddComponent<game::LockRotation>();
    const glm::quat locked = engine::EulerToQuat({90, 0, 90});
    for (float yaw : {0.0f, 35.0f, 190.0f}) {
        truck->transform->SetEulerAngles({0, yaw, 10});
        engine.Step();
        // A quaternion and its negative are the same rotation, so the dot product may be near 1 or
        // -1.
        EXPECT_GT(std::abs(glm::dot(marker->transform->Rotation(), locked)), 0.99999f) << yaw;
    }
}

class FacingTheCamera : public Movers {
  public:
    GameObject* cameraObject = Make("Main Camera");
    FacingTheCamera() {
        cameraObject->tag = "MainCamera";
        cameraObject->AddComponent<engine::Camera>();
        cameraObject->transform->SetPosition({10, 6, 0});
        cameraObject->transform->LookAt({0, 0, 0});
    }
    // Compass heading in degrees: 0 along +Z, 90 along +X, and 180 or -180 along -Z.
    static float Heading(const GameObject* object) {
        const glm::vec3 f = object->transform->Forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }
};

TEST_F(FacingTheCamera, AWorkerTurnsUprightTowardsTheCameraAtItsDamping) {
    GameObject* worker = Make("Worker");
    auto* look = worker->AddComponent<game::LookAtTowardsCamera>();
    EXPECT_FLOAT_EQ(look->damping, 5);
    engine.Step();
    const float first = Heading(worker);
    // With 90 degrees to go, damping 5 over a sixtieth of a second covers about a twelfth, some
    // 7.5 degrees, well inside these bounds.
    EXPECT_GT(first, 1) << "turning";
    EXPECT_LT(first, 15) << "eased, not snapped: about a twelfth of the way in a frame";
    engine.RunSeconds(2);
    EXPECT_NEAR(Heading(worker), 90, 0.5f) << "faces +X, where the camera stands";
    EXPECT_NEAR(worker->transform->Forward().y, 0, 1e-4f) << "upright: the height is ignored";

    cameraObject->transform->SetPosition({0, 6, -10});
    engine.RunSeconds(2);
    // Straight along -Z the heading can come out as 180 or -180, hence the absolute value.
    EXPECT_NEAR(std::abs(Heading(worker)), 180, 0.5f) << "follows the camera round";
}

TEST_F(FacingTheCamera, ALabelFacesTheSameWayAsTheCamera) {
    GameObject* label = Make("Label");
    label->AddComponent<game::UiLookAtCamera>();
    engine.Step();
    // The label runs parallel to the camera's view instead of pointing at the camera, so the two
    // forward vectors agree.
    EXPECT_GT(glm::dot(label->transform->Forward(), cameraObject->transform->Forward()), 0.9999f);
    cameraObject->transform->SetPosition({0, 3, 10});
    cameraObject->transform->LookAt({0, 0, 0});
    engine.Step();
    EXPECT_GT(glm::dot(label->transform->Forward(), cameraObject->transform->Forward()), 0.9999f);
    // The camera now looks along -Z and down, so a sideways roll would show up as an x part in the
    // up vector; pitch does not.
    EXPECT_NEAR(label->transform->Up().x, 0, 1e-4f) << "kept upright";
}

TEST_F(FacingTheCamera, ASteadyFrameOfTheMoversAllocatesNothing) {
    GameObject* needle = Make("Needle");
    Swing(needle, PingPongMovement::Type::rotation, PingPongMovement::Axis::z, 80, 3);
    GameObject* bob = Make("Bob");
    Swing(bob, PingPongMovement::Type::positon, PingPongMovement::Axis::y, 1, 2);
    Make("Marker")->AddComponent<game::LockRotation>();
    Make("Worker")->AddComponent<game::LookAtTowardsCamera>();
    Make("Label")->AddComponent<game::UiLookAtCamera>();
    // Start-up work gets ten frames to settle before the counting begins.
    engine.Step(10);
    cqtest::CountAllocations count;
    for (int frame = 0; frame < 60; ++frame) {
        // Moving the camera from x 10 to -1.8 keeps the worker's target changing. At frame 50 it
        // is straight above the worker, where the flat direction has no length.
        cameraObject->transform->SetPosition({10 - 0.2f * frame, 6, 0});
        engine.Step();
    }
    EXPECT_EQ(count.Count(), 0);
}

TEST_F(FacingTheCamera, WithoutACameraNothingTurns) {
    engine.Destroy(cameraObject);
    engine.Step();
    GameObject* worker = Make("Worker");
    worker->AddComponent<game::LookAtTowardsCamera>();
    worker->AddComponent<game::UiLookAtCamera>();
    engine.Step(3);
    // The identity rotation, w first. Compared exactly, since nothing may have written to it.
    EXPECT_EQ(worker->transform->Rotation(), glm::quat(1, 0, 0, 0));
}

class BreakableProp : public cqtest::EngineTest {
  public:
    // Must stay declared before the two children, whose initializers use its transform.
    GameObject* prop = Make("Boat");
    GameObject* intact = Make("Intact", prop->transform);
    GameObject* broken = Make("Broken", prop->transform);
    std::vector<GameObject*> pieces;
    game::PathMoveController* controller = nullptr;

    BreakableProp() {
        GameObject* ground = Make("Ground");
        ground->transform->SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->size = {100, 1, 100};
        prop->transform->SetPosition({0, 0.5f, 0});
        intact->AddComponent<engine::BoxCollider>()->size = {2, 1, 4};
        broken->SetActive(false);
        // Off while the controller's references and bodies are filled in; the last line of the
        // constructor brings the finished prop to life.
        prop->SetActive(false);
        controller = prop->AddComponent<game::PathMoveController>();
        controller->ogShip = intact;
        controller->BrokenShip = broken;
        controller->jumpForce = 50;
        for (float z : {-1.0f, 1.0f}) {
            GameObject* piece = Make("Piece", broken->transform);
            piece->transform->SetLocalPosition({0, 0, z});
            // 1.9 long at z -1 and 1 leaves a gap of 0.1 between the pieces, so they do not
            // overlap when physics takes them over.
            piece->AddComponent<engine::BoxCollider>()->size = {2, 1, 1.9f};
            auto* body = piece->AddComponent<engine::Rigidbody>();
            body->mass = 10;
            // Kinematic bodies ignore forces and gravity, so the break has to clear this before a
            // kick can move the piece.
            body->isKinematic = true;
            controller->jumpBodies.emplace_back(body);
            pieces.push_back(piece);
        }
        prop->SetActive(true);
    }
};

TEST_F(BreakableProp, KeyZBreaksItAndKicksThePiecesUpAndToTheLeft) {
    EXPECT_EQ(game::PathMoveController::instance.Get(), controller);
    engine.RunSeconds(0.5f);
    EXPECT_TRUE(intact->ActiveInHierarchy());
    EXPECT_FALSE(broken->ActiveInHierarchy());

    engine.input.QueueKey(engine::Key::Z, true);
    // The frame between key down and key up is the one in which the press is seen and the prop
    // breaks.
    engine.Step();
    engine.input.QueueKey(engine::Key::Z, false);
    EXPECT_FALSE(intact->ActiveSelf());
    EXPECT_TRUE(broken->ActiveInHierarchy());
    EXPECT_EQ(broken->transform->Parent(), nullptr) << "loose in the world";
    engine.RunSeconds(0.3f);
    for (GameObject* piece : pieces) {
        auto* body = piece->GetComponent<engine::Rigidbody>();
        EXPECT_FALSE(body->isKinematic);
        // 50 N s on 10 kg is 5 m/s each way: up some 1 m in 0.3 s, left 1.5 m.
        EXPECT_GT(piece->transform->Position().y, 1.0f);
        // Pieces start at x 0 and height 0.5. Gravity takes about 0.44 m off the 1.5 m climb, so
        // they reach roughly 1.56, and both bounds leave room for drag and stepping.
        EXPECT_LT(piece->transform->Position().x, -1.0f);
    }
    engine.Destroy(prop);
    engine.Step();
    // The shared instance must read as null once its prop is gone, not keep pointing at a
    // destroyed controller.
    EXPECT_EQ(game::PathMoveController::instance.Get(), nullptr);
}

}  // namespace
