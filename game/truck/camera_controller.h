// CameraController: the level's cameras. It owns the truck follow camera, the crane (pick)
// camera and the upgrade screen's camera, shakes the truck and crane cameras on hits, blasts
// and overloads, and restarts the two celebration effects. Views are switched by turning
// camera objects on and off (the camera brain takes the live one).
//
// One per playable scene; `instance` is set when it wakes and cleared when it goes (or when
// a new run is bound). Callers in a playable scene may rely on it, others test it first.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/core/transform.h"
#include "game/truck/camera_shake.h"

namespace game {

class CameraController : public engine::Behaviour {
  public:
    static inline engine::Ref<CameraController> instance;

    engine::Ref<engine::GameObject> truckUpgradeCams;  // holds the upgrade screen's camera
    engine::Ref<engine::GameObject> objectLoadCam;     // the crane (pick) camera
    engine::Ref<engine::GameObject> craneCam;
    engine::Ref<engine::GameObject> truckCam;  // the truck follow camera
    engine::Ref<engine::GameObject> completeVFX;
    engine::Ref<engine::GameObject> upgradeVFX;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The truck camera follows and aims at TRUCK, OFFSET away; ROT moves the aimed-at point
    // (a position in the truck's axes, not an angle).
    void SetTruckCameraTarget(engine::Transform* truck, glm::vec3 offset, glm::vec3 rot);
    void SetTruckUpgradeCameraTarget(engine::Transform* truck);
    // Shake for TIMER seconds at INTENSITY (1 a light shake, 3 a heavy one).
    void ShakeTruckCamera(float intensity, float timer);
    void ShakePickCamera(float intensity, float timer);
    // Hide and show the effect, which plays it again from its start.
    void EnableCompleteVFX();
    void EnableUpgradeVFX();

    CameraShake* TruckCameraShake() const { return _truckCameraShake.Get(); }
    CameraShake* CraneCameraShake() const { return _craneCameraShake.Get(); }

    static void Reflect(engine::Reflector<CameraController>& r);

  private:
    void FindShakes();

    engine::Ref<CameraShake> _truckCameraShake;
    engine::Ref<CameraShake> _craneCameraShake;
};

}  // namespace game
