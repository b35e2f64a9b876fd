// The level's cameras: targets, shakes and the celebration effects.
#include "game/truck/camera_controller.h"

#include "engine/core/type_of.h"

#include "engine/core/log.h"
#include "engine/render/virtual_camera.h"
#include "game/data/game_run.h"
#include "game/truck/camera_shake.h"

namespace game {

// Gives the level one shared access point for camera targets, camera shakes and two replayable
// effects. Awake publishes the controller in instance, and OnDestroy or a game-run reset withdraws
// it. Target setters look up the virtual camera on each call and leave everything alone if there
// is none, while shake components are cached by FindShakes, which runs in Start and again before
// each shake.
CQ_REGISTER_COMPONENT(CameraController)

namespace {

// The constant exists for its initialiser, which registers the hook at program load. The hook
// empties instance on a reset, so the next run does not start with the previous run's controller.
const bool kResetHooked = GameRun::AddResetHook([] { CameraController::instance = nullptr; });

// The virtual camera on CAMERA, or null with an error naming the field when there is none.
engine::VirtualCamera* VirtualCameraOf(const engine::Ref<engine::GameObject>& camera,
                                       const CameraController& owner, const char* field) {
    engine::GameObject* object = camera.Get();
    engine::VirtualCamera* virtualCam =
        object != nullptr ? object->GetComponentInChildren<engine::VirtualCamera>(true) : nullptr;
    // An unset field and an object without a VirtualCamera both end up here as null; the message
    // tells the two apart.
    if (virtualCam == nullptr) {
        Debug::LogErrorFormat(
            "CameraController on '{0}': {1} {2}, so the camera keeps its target. Set {1} to "
            "an object holding a VirtualCamera.",
            owner.gameObject->Path(), field,
            object == nullptr ? "is not set" : "has no VirtualCamera");
    }
    return virtualCam;
}

// Hide and show again: an effect plays from its start each time its object is switched on.
void Replay(const engine::Ref<engine::GameObject>& effect) {
    if (engine::GameObject* object = effect.Get()) {
        // Switching off has to come first: after one play the object is still on, and switching it
        // on again would not count as a fresh start.
        object->SetActive(false);
        object->SetActive(true);
    }
}

}  // namespace

void CameraController::Reflect(engine::Reflector<CameraController>& r) {
    r.Field("truckUpgradeCams", &CameraController::truckUpgradeCams)
        .Field("objectLoadCam", &CameraController::objectLoadCam)
        .Field("craneCam", &CameraController::craneCam)
        .Field("truckCam", &CameraController::truckCam)
        .Field("completeVFX", &CameraController::completeVFX)
        .Field("upgradeVFX", &CameraController::upgradeVFX)
        .Method("EnableCompleteVFX", &CameraController::EnableCompleteVFX)
        .Method("EnableUpgradeVFX", &CameraController::EnableUpgradeVFX);
}

void CameraController::Awake() {
    instance = this;
}

void CameraController::Start() {
    FindShakes();
}

void CameraController::OnDestroy() {
    // Only the current holder clears the reference. If a second controller has woken since,
    // destroying the first leaves the second in place.
    if (instance.Get() == this)
        instance = nullptr;
}

void CameraController::FindShakes() {
    // Only a shake still missing is searched for, so repeated calls keep what was found and can
    // pick up a camera assigned later. The one used by ShakePickCamera comes from objectLoadCam,
    // not from craneCam.
    if (!_truckCameraShake && truckCam)
        _truckCameraShake = truckCam->GetComponentInChildren<CameraShake>(true);
    if (!_craneCameraShake && objectLoadCam)
        _craneCameraShake = objectLoadCam->GetComponentInChildren<CameraShake>(true);
}

void CameraController::SetTruckCameraTarget(engine::Transform* truck, glm::vec3 offset,
                                            glm::vec3 rot) {
    engine::VirtualCamera* camera = VirtualCameraOf(truckCam, *this, "truckCam");
    if (camera == nullptr)
        return;
    camera->follow = truck;
    camera->lookAt = truck;
    camera->followOffset = offset;
    // The rot argument is stored as an offset of the tracked point, so it shifts where the camera
    // aims and is not an angle.
    camera->trackedObjectOffset = rot;
}

void CameraController::SetTruckUpgradeCameraTarget(engine::Transform* truck) {
    engine::VirtualCamera* camera = VirtualCameraOf(truckUpgradeCams, *this, "truckUpgradeCams");
    if (camera == nullptr)
        return;
    // Only the targets change here; unlike SetTruckCameraTarget, this leaves the camera's own
    // offsets as they are.
    camera->follow = truck;
    camera->lookAt = truck;
}

void CameraController::ShakeTruckCamera(float intensity, float timer) {
    FindShakes();  // a hit may come before this controller's first frame
    // Without a CameraShake under the camera object the request is dropped with no message.
    if (CameraShake* shake = _truckCameraShake.Get())
        shake->ShakeCamera(intensity, timer);
}

void CameraController::ShakePickCamera(float intensity, float timer) {
    // Searching again covers a pick that shakes the camera before Start has run.
    FindShakes();
    if (CameraShake* shake = _craneCameraShake.Get())
        shake->ShakeCamera(intensity, timer);
}

void CameraController::EnableCompleteVFX() {
    Replay(completeVFX);
}

void CameraController::EnableUpgradeVFX() {
    Replay(upgradeVFX);
}

}  // namespace game
