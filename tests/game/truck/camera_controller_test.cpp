// The level's cameras: the controller's targets and shakes on real virtual cameras, the
// shake countdown and the noise it shows, and the celebration effects played again.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/render/virtual_camera.h"
#include "game/truck/camera_controller.h"
#include "game/truck/camera_shake.h"
#include "support/engine_fixture.h"

namespace {

using engine::GameObject;
using engine::VirtualCamera;
using game::CameraController;
using game::CameraShake;

// Counts how often its object is switched on: a celebration effect's restart.
class EnableCounter : public engine::Behaviour {
  public:
    int enables = 0;
    void OnEnable() override { ++enables; }
};

// Members are initialised in the order they are declared, so each camera exists before the
// constructor body hands it to the controller, and UpgradeCams must stay above UpgradeCam, which
// is made as its child.
class Cameras : public cqtest::EngineTest {
  public:
    GameObject* target = Make("Truck");
    GameObject* truckCam = MakeCamera("TruckCam", 0.2f);
    GameObject* pickCam = MakeCamera("PickCam", 0);
    GameObject* upgradeCams = Make("UpgradeCams");
    GameObject* upgradeCam = MakeCamera("UpgradeCam", 0, upgradeCams->transform);
    GameObject* complete = Make("CompleteVFX");
    GameObject* upgrade = Make("UpgradeVFX");
    CameraController* controller = nullptr;

    // The two effects get their counters here, while they are active, so each counter already
    // stands at 1 when a test begins.
    Cameras() {
        target->transform->SetPosition({5, 0, 5});
        complete->AddComponent<EnableCounter>();
        upgrade->AddComponent<EnableCounter>();
        GameObject* holder = Make("Cameras");
        holder->SetActive(false);  // wired before it wakes, as scene data is
        controller = holder->AddComponent<CameraController>();
        controller->truckCam = truckCam;
        controller->objectLoadCam = pickCam;
        controller->truckUpgradeCams = upgradeCams;
        controller->completeVFX = complete;
        controller->upgradeVFX = upgrade;
        holder->SetActive(true);
    }

    // With both dampings at zero the camera reaches its place in a single step, so a test can
    // compare its position after one frame. The restNoise is the amplitude a finished shake has to
    // return to.
    GameObject* MakeCamera(const char* name, float restNoise, engine::Transform* parent = nullptr) {
        GameObject* object = Make(name, parent);
        auto* camera = object->AddComponent<VirtualCamera>();
        camera->noiseAmplitude = restNoise;
        camera->positionDamping = glm::vec3(0);
        camera->aimDamping = 0;
        object->AddComponent<CameraShake>();
        return object;
    }
    // Cam and Shake dereference without a check, so the object passed in must carry the component.
    static VirtualCamera& Cam(GameObject* object) { return *object->GetComponent<VirtualCamera>(); }
    static CameraShake& Shake(GameObject* object) { return *object->GetComponent<CameraShake>(); }
};

TEST_F(Cameras, TheControllerPublishesItselfWhileItLives) {
    EXPECT_EQ(CameraController::instance.Get(), controller);
    GameObject* second = Make("SecondCameras");
    auto* other = second->AddComponent<CameraController>();
    EXPECT_EQ(CameraController::instance.Get(), other) << "the one that woke last";
    // The older controller goes away while the newer one is published. Clearing the instance
    // without checking who holds it would fail here. The destruction is checked only after a step.
    engine.Destroy(controller->gameObject);
    engine.Step();
    EXPECT_EQ(CameraController::instance.Get(), other) << "a controller going away keeps another";
    engine.Destroy(second);
    engine.Step();
    EXPECT_EQ(CameraController::instance.Get(), nullptr);
}

TEST_F(Cameras, TheTruckCameraFollowsAndAimsAtTheTruck) {
    controller->SetTruckCameraTarget(target->transform, {0, 4, -9}, {0, 1.5f, 2});
    VirtualCamera& cam = Cam(truckCam);
    EXPECT_EQ(cam.follow.Get(), target->transform);
    EXPECT_EQ(cam.lookAt.Get(), target->transform);
    EXPECT_EQ(cam.followOffset, glm::vec3(0, 4, -9));
    EXPECT_EQ(cam.trackedObjectOffset, glm::vec3(0, 1.5f, 2));
    engine.Step();
    // With the truck at (5, 0, 5) and the offset (0, 4, -9), the camera belongs at (5, 4, -4).
    EXPECT_LT(glm::distance(cam.State().position, glm::vec3(5, 4, -4)), 0.01f);

    // The controller was given only the parent UpgradeCams, which has no camera itself, so the
    // target has to reach the camera on its child.
    controller->SetTruckUpgradeCameraTarget(target->transform);
    EXPECT_EQ(Cam(upgradeCam).follow.Get(), target->transform);
    EXPECT_EQ(Cam(upgradeCam).lookAt.Get(), target->transform);
}

TEST_F(Cameras, ATargetForACameraThatIsMissingIsRefusedWithAnError) {
    // Two ways to be missing are covered: here the field is set to an object without a camera,
    // further down the field is null. Each has its own message.
    controller->truckCam = Make("NotACamera");
    engine::LogCapture log;
    controller->SetTruckCameraTarget(target->transform, {0, 4, -9}, {0, 0, 0});
    EXPECT_TRUE(log.ContainsError("truckCam has no VirtualCamera")) << "says which field";
    controller->truckUpgradeCams = nullptr;
    controller->SetTruckUpgradeCameraTarget(target->transform);
    EXPECT_TRUE(log.ContainsError("truckUpgradeCams is not set"));
}

TEST_F(Cameras, AShakeCountsDownItsTimeAndShakesOnlyThatCamera) {
    engine.Step();
    controller->ShakeTruckCamera(3, 0.5f);
    // Timer and amplitude are read before any step, so the shake has to take hold within the call
    // itself.
    EXPECT_FLOAT_EQ(Shake(truckCam).ShakeTimer(), 0.5f);
    EXPECT_FLOAT_EQ(Cam(truckCam).noiseAmplitude, 3);
    EXPECT_FLOAT_EQ(Shake(pickCam).ShakeTimer(), 0) << "the crane camera stays still";
    engine.Step(6);
    // Six frames take six frame times off the 0.5 s, while the amplitude stays at the full 3 and
    // does not fade with the timer.
    EXPECT_NEAR(Shake(truckCam).ShakeTimer(), 0.5f - 6 * engine::Engine::kHeadlessFrameTime, 1e-4f);
    EXPECT_FLOAT_EQ(Cam(truckCam).noiseAmplitude, 3);
    // The six frames already run and these 0.45 s together have to pass 0.5 s, so a much shorter
    // frame time would leave the shake still running here.
    engine.RunSeconds(0.45f);
    EXPECT_FALSE(Shake(truckCam).IsShaking());
    EXPECT_FLOAT_EQ(Cam(truckCam).noiseAmplitude, 0.2f) << "back to the camera's own noise";
    EXPECT_FLOAT_EQ(Cam(truckCam).noiseFrequency, 1);

    // The other way round: the pick camera shakes and the truck camera, whose own shake is over,
    // must not start again.
    controller->ShakePickCamera(3, 0.5f);
    EXPECT_FLOAT_EQ(Shake(pickCam).ShakeTimer(), 0.5f);
    EXPECT_FALSE(Shake(truckCam).IsShaking());
}

TEST_F(Cameras, AShakeMovesTheCameraAndStopsWhenItsTimeIsUp) {
    controller->SetTruckCameraTarget(target->transform, {0, 4, -9}, {0, 0, 0});
    // The camera's own noise is switched off so that its position at rest is constant and can
    // serve as the reference for both distance checks.
    Cam(truckCam).noiseAmplitude = 0;
    engine.Step(2);
    const glm::vec3 still = Cam(truckCam).State().position;
    controller->ShakeTruckCamera(1, 0.25f);
    float furthest = 0;
    // The largest distance over twelve frames is kept, because noise can pass close to the rest
    // position in a single frame.
    for (int frame = 0; frame < 12; ++frame) {
        engine.Step();
        furthest = std::max(furthest, glm::distance(Cam(truckCam).State().position, still));
    }
    EXPECT_GT(furthest, 0.01f) << "a light knock moves the view a little";
    EXPECT_LT(furthest, 0.2f) << "and no more than a light shake's reach";
    engine.RunSeconds(0.2f);
    // The bound is far tighter than the 0.01 used for movement, so a shake that only grew weaker
    // would still fail.
    EXPECT_LT(glm::distance(Cam(truckCam).State().position, still), 1e-4f);
}

TEST_F(Cameras, AShakeBeforeTheControllersFirstFrameStillShakes) {
    // A truck hit in the very frame the level starts.
    controller->ShakeTruckCamera(1, 0.25f);
    EXPECT_FLOAT_EQ(Shake(truckCam).ShakeTimer(), 0.25f);
    engine.Step();
    // The first frame counts the shake down but must not put the resting 0.2 back over it.
    EXPECT_FLOAT_EQ(Cam(truckCam).noiseAmplitude, 1);
}

TEST_F(Cameras, ShakingACameraWithoutAShakeDoesNothing) {
    // One camera loses its shake component and the other is not set at all, so both shake calls
    // run into something absent. The step lets the destruction take effect first.
    engine.Destroy(truckCam->GetComponent<CameraShake>());
    controller->objectLoadCam = nullptr;
    engine.Step();
    controller->ShakeTruckCamera(3, 0.5f);
    controller->ShakePickCamera(3, 0.5f);
    engine.Step();
    EXPECT_FLOAT_EQ(Cam(truckCam).noiseAmplitude, 0.2f);
}

TEST_F(Cameras, AShakeOnStartRunsEachTimeItsCameraIsSwitchedOn) {
    GameObject* intro = Make("IntroCam");
    // The object is off while its fields are filled in, because the shake starts on being switched
    // on and would otherwise run with its defaults.
    intro->SetActive(false);
    intro->AddComponent<VirtualCamera>();
    auto* shake = intro->AddComponent<CameraShake>();
    shake->shakeOnStart = true;
    shake->intensity = 2;
    shake->timer = 1;
    intro->SetActive(true);
    EXPECT_FLOAT_EQ(shake->ShakeTimer(), 1);
    engine.Step();
    EXPECT_FLOAT_EQ(Cam(intro).noiseAmplitude, 2);
    engine.RunSeconds(1.1f);
    EXPECT_FLOAT_EQ(Cam(intro).noiseAmplitude, 0);
    // Off and on again must restart the full second, although the first shake has already run out.
    intro->SetActive(false);
    intro->SetActive(true);
    EXPECT_FLOAT_EQ(shake->ShakeTimer(), 1);
}

TEST_F(Cameras, ACameraShakeWithoutAVirtualCameraSaysSoOnce) {
    GameObject* bare = Make("Bare");
    engine::LogCapture log;
    auto* shake = bare->AddComponent<CameraShake>();
    // Frames pass both before and after the shake is asked for, so a message repeated per frame or
    // per call would push the count above 1.
    engine.Step();
    shake->ShakeCamera(1, 0.5f);
    engine.Step(3);
    EXPECT_EQ(log.Count("has no VirtualCamera"), 1);
    EXPECT_LT(shake->ShakeTimer(), 0.5f) << "the countdown still runs";
}

TEST_F(Cameras, TheCelebrationEffectsPlayAgainEachTime) {
    auto* completes = complete->GetComponent<EnableCounter>();
    auto* upgrades = upgrade->GetComponent<EnableCounter>();
    // The later counts build on this 1, which comes from the fixture. Two plays then make 3, so
    // each call has to switch a visible effect off and on again; merely setting it active would
    // leave the count at 1.
    ASSERT_EQ(completes->enables, 1);
    controller->EnableCompleteVFX();
    controller->EnableCompleteVFX();
    EXPECT_EQ(completes->enables, 3);
    EXPECT_TRUE(complete->ActiveSelf());
    controller->EnableUpgradeVFX();
    EXPECT_EQ(upgrades->enables, 2);
    EXPECT_EQ(completes->enables, 3);
    complete->SetActive(false);
    controller->EnableCompleteVFX();
    EXPECT_TRUE(complete->ActiveSelf()) << "an effect hidden before is shown";
    controller->completeVFX = nullptr;
    controller->EnableCompleteVFX();  // nothing set: nothing to play
}

}  // namespace
