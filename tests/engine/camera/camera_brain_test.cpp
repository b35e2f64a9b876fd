// Virtual cameras and the brain through the frame loop: which camera is live, blends and
// cuts, following, aiming and shake.
#include "engine/render/camera_brain.h"

#include <cmath>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "support/allocation/allocation_counter.h"
#include "support/engine_fixture.h"

namespace engine {
namespace {

// Fixture that gives each test a main camera object carrying the brain before the test body runs.
// Tests add virtual cameras, step the engine so the brain picks one and writes its pose, then read
// the result from the brain's own transform rather than from the virtual camera.
class CameraTest : public cqtest::EngineTest {
  protected:
    CameraTest() {
        GameObject* main = Make("Main Camera");
        main->tag = "MainCamera";
        brain = main->AddComponent<CameraBrain>();
    }
    VirtualCamera* MakeCamera(const char* name, glm::vec3 position, int priority) {
        GameObject* object = Make(name);
        object->transform->SetPosition(position);
        auto* camera = object->AddComponent<VirtualCamera>();
        camera->priority = priority;
        return camera;
    }
    glm::vec3 MainPosition() const { return brain->transform->Position(); }

    CameraBrain* brain = nullptr;
};

// Nothing was live before the first step, so there is no earlier view to blend from. The position
// can therefore be compared exactly after a single frame.
TEST_F(CameraTest, TheHighestPriorityIsLiveAndTheFirstViewIsACut) {
    MakeCamera("low", glm::vec3(0, 0, 0), 10);
    VirtualCamera* high = MakeCamera("high", glm::vec3(10, 0, 0), 20);
    engine.Step();
    EXPECT_EQ(brain->LiveCamera(), high);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(MainPosition(), glm::vec3(10, 0, 0));
}

// Relies on the brain's default blend. The truck camera starts below the crane in priority, so
// raising it to 20 while the crane is live is what starts the blend.
TEST_F(CameraTest, AChangeOfViewBlendsOverTwoSecondsEasingInAndOut) {
    VirtualCamera* crane = MakeCamera("crane", glm::vec3(0, 0, 0), 10);
    VirtualCamera* truck = MakeCamera("truck", glm::vec3(10, 0, 0), 5);
    engine.Step();
    ASSERT_EQ(brain->LiveCamera(), crane);
    truck->priority = 20;
    engine.Step(15);  // 0.25 s: the ease in-out has barely left
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_LT(MainPosition().x, 10 * 0.25f * 0.6f);
    // 15 + 45 frames at 1/60 s make 1 s, half of the 2 s blend. The ease in-out has weight 0.5
    // there, so x is about 0 + 0.5 * 10 = 5.
    engine.Step(45);  // 1 s: half-way
    EXPECT_NEAR(MainPosition().x, 5, 0.2f);
    // Brings the total to 121 frames, one more than the 120 that make 2 s, so rounding in the
    // summed frame times can't leave the blend just short of its end.
    engine.Step(61);  // past 2 s
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(brain->LiveCamera(), truck);
    EXPECT_NEAR(MainPosition().x, 10, 1e-4f);
}

TEST_F(CameraTest, TheFieldOfViewBlendsOntoTheMainCamera) {
    // The brain copies its field of view to a Camera on the same object, so the component has to
    // be added to the brain's object and not to a virtual camera.
    auto* main = brain->gameObject->AddComponent<Camera>();
    VirtualCamera* wide = MakeCamera("wide", glm::vec3(0), 10);
    wide->fieldOfView = 70;
    VirtualCamera* narrow = MakeCamera("narrow", glm::vec3(0), 1);
    narrow->fieldOfView = 30;
    engine.Step();
    EXPECT_EQ(main->fieldOfView, 70);
    narrow->priority = 20;
    engine.Step(60);
    // Half-way through the blend the angle is the mean of both cameras: (70 + 30) / 2 = 50.
    EXPECT_NEAR(main->fieldOfView, 50, 0.5f);
    engine.Step(61);
    EXPECT_EQ(main->fieldOfView, 30);
    EXPECT_EQ(brain->FieldOfView(), 30);
}

TEST_F(CameraTest, ACutBrainJumpsAtOnce) {
    brain->blendStyle = CameraBlendStyle::Cut;
    MakeCamera("a", glm::vec3(0, 0, 0), 10);
    VirtualCamera* b = MakeCamera("b", glm::vec3(0, 5, 0), 1);
    engine.Step();
    b->priority = 50;
    // One frame is enough: with the Cut style the new pose is taken whole, so the exact comparison
    // below holds.
    engine.Step();
    EXPECT_EQ(MainPosition(), glm::vec3(0, 5, 0));
    EXPECT_FALSE(brain->IsBlending());
}

TEST_F(CameraTest, SwitchingCameraObjectsOnAndOffChangesTheView) {
    VirtualCamera* side0 = MakeCamera("side0", glm::vec3(-5, 0, 0), 10);
    VirtualCamera* side1 = MakeCamera("side1", glm::vec3(5, 0, 0), 10);
    // Switched off before the first step, so side0 is the only candidate although both have
    // priority 10.
    side1->gameObject->SetActive(false);
    engine.Step();
    EXPECT_EQ(brain->LiveCamera(), side0);
    // Same priority: the one switched on last wins.
    side1->gameObject->SetActive(true);
    engine.Step();
    EXPECT_EQ(brain->LiveCamera(), side1);
    // Going off and on again without a frame between still counts as the latest activation, which
    // puts side0 ahead of side1 at equal priority.
    side0->gameObject->SetActive(false);
    side0->gameObject->SetActive(true);
    engine.Step();
    EXPECT_EQ(brain->LiveCamera(), side0);
    // Takes the two cameras out in different ways, one by its object and one by its component.
    // Either is enough to stop a camera from being live.
    side0->gameObject->SetActive(false);
    side1->SetEnabled(false);
    engine.Step();
    EXPECT_EQ(brain->LiveCamera(), nullptr);
    const glm::vec3 held = MainPosition();
    engine.Step(10);
    EXPECT_EQ(MainPosition(), held);  // no view: the camera stays
}

TEST_F(CameraTest, AnInterruptedBlendStartsFromWhereItWas) {
    VirtualCamera* a = MakeCamera("a", glm::vec3(0, 0, 0), 10);
    VirtualCamera* b = MakeCamera("b", glm::vec3(10, 0, 0), 1);
    VirtualCamera* c = MakeCamera("c", glm::vec3(10, 10, 0), 1);
    engine.Step();
    b->priority = 20;
    engine.Step(60);
    // After 60 frames the main camera is about half-way between a and b, near x = 5, and this is
    // the pose the next blend must start from.
    const glm::vec3 midway = MainPosition();
    c->priority = 30;
    engine.Step();
    // Starting the second blend from b's own pose would move the view about 5 units in one frame,
    // far over this limit.
    EXPECT_LT(glm::length(MainPosition() - midway), 0.1f);  // no jump
    engine.Step(121);
    EXPECT_NEAR(glm::length(MainPosition() - glm::vec3(10, 10, 0)), 0, 1e-4f);
    (void)a;
}

TEST_F(CameraTest, FollowKeepsTheOffsetTurnedWithTheTargetsHeading) {
    Transform* truck = Make("truck")->transform;
    VirtualCamera* camera = MakeCamera("truckCam", glm::vec3(0), 10);
    camera->follow = truck;
    camera->followOffset = glm::vec3(0, 3, -8);
    // Without damping the camera reaches its place in the first frame, so one step is enough to
    // check the offset.
    camera->positionDamping = glm::vec3(0);
    truck->SetPosition(glm::vec3(20, 0, 5));
    // A yaw of 90 degrees turns the offset (0, 3, -8) into (-8, 3, 0). Added to the truck at (20,
    // 0, 5) this gives (12, 3, 5).
    truck->SetEulerAngles(glm::vec3(0, 90, 0));  // facing +X
    engine.Step();
    const glm::vec3 p = MainPosition();
    EXPECT_NEAR(p.x, 12, 1e-3f);  // 8 behind along -X
    EXPECT_NEAR(p.y, 3, 1e-3f);
    EXPECT_NEAR(p.z, 5, 1e-3f);
}

TEST_F(CameraTest, DampedFollowLagsThenCatchesUp) {
    Transform* truck = Make("truck")->transform;
    VirtualCamera* camera = MakeCamera("truckCam", glm::vec3(0), 10);
    camera->follow = truck;
    camera->followOffset = glm::vec3(0);
    camera->binding = FollowBinding::World;
    camera->positionDamping = glm::vec3(1);
    engine.Step();
    // Moved only after a first frame with camera and truck both at the origin, so what follows
    // measures the lag behind a moving target.
    truck->SetPosition(glm::vec3(10, 0, 0));
    // Six frames are 0.1 s. At the rate Damp is tested for, 99 percent in the damp time, about 37
    // percent of the way is covered, or x near 3.7, well inside the two bounds.
    engine.Step(6);
    EXPECT_GT(MainPosition().x, 0.5f);
    EXPECT_LT(MainPosition().x, 5.0f);
    engine.RunSeconds(2);
    EXPECT_NEAR(MainPosition().x, 10, 0.01f);
}

TEST_F(CameraTest, LookAtAimsAtTheTrackedPoint) {
    Transform* truck = Make("truck")->transform;
    truck->SetPosition(glm::vec3(0, 0, 10));
    VirtualCamera* camera = MakeCamera("cam", glm::vec3(0, 0, 0), 10);
    camera->lookAt = truck;
    camera->trackedObjectOffset = glm::vec3(0, 10, 0);  // aim 10 above the truck
    camera->aimDamping = 0;
    engine.Step();
    const glm::vec3 forward = brain->transform->Forward();
    // The aim point is (0, 10, 10) seen from the origin, so the view looks 45 degrees upwards. A
    // dot product of 1 between unit vectors means the same direction.
    EXPECT_NEAR(glm::dot(forward, glm::normalize(glm::vec3(0, 10, 10))), 1, 1e-4f);
    // Aiming at its own position gives no direction and must not poison the pose.
    camera->trackedObjectOffset = glm::vec3(0);
    // Puts the target exactly on the camera. The direction between them has zero length, and
    // normalising it would fill the rotation with NaN.
    truck->SetPosition(glm::vec3(0));
    engine.Step();
    const glm::quat r = brain->transform->Rotation();
    EXPECT_TRUE(std::isfinite(r.w) && std::isfinite(r.x) && std::isfinite(r.y));
}

TEST_F(CameraTest, NoiseShakesTheMainCameraAroundTheView) {
    VirtualCamera* camera = MakeCamera("cam", glm::vec3(1, 2, 3), 10);
    engine.Step();
    EXPECT_EQ(MainPosition(), glm::vec3(1, 2, 3));
    camera->noiseAmplitude = 3;
    camera->noiseFrequency = 5;
    // Keeps the largest distance over one second, because the noise may pass close to zero in a
    // single frame.
    float largest = 0;
    for (int i = 0; i < 60; ++i) {
        engine.Step();
        largest = std::max(largest, glm::length(MainPosition() - glm::vec3(1, 2, 3)));
    }
    EXPECT_GT(largest, 0.05f);
    EXPECT_LT(largest, 0.6f);
    camera->noiseAmplitude = 0;
    engine.Step();
    // The exact return shows that shake is added on top of the view each frame and doesn't build
    // up in the camera's position.
    EXPECT_EQ(MainPosition(), glm::vec3(1, 2, 3));
}

TEST_F(CameraTest, FollowingBlendingAndShakingAllocateNothing) {
    Transform* truck = Make("truck")->transform;
    VirtualCamera* follow = MakeCamera("follow", glm::vec3(0), 10);
    follow->follow = truck;
    follow->lookAt = truck;
    follow->noiseAmplitude = 1;
    VirtualCamera* other = MakeCamera("other", glm::vec3(5, 5, 5), 5);
    // Lets the first frames do their one-time allocations before the count is taken.
    engine.Step(3);
    const long before = cqtest::AllocationCount();
    for (int i = 0; i < 120; ++i) {
        truck->SetPosition(glm::vec3(0.1f * static_cast<float>(i), 0, 0));
        // The blend starts inside the counted part and the remaining 90 frames are 1.5 s, so
        // following, shake and a 2 s blend all run together until the end.
        if (i == 30) {
            other->priority = 20;  // a blend starts
        }
        engine.Step();
    }
    EXPECT_EQ(cqtest::AllocationCount(), before);
}

}  // namespace
}  // namespace engine
