// CameraShake: a shake countdown on a virtual camera. While the countdown runs the camera's
// noise is raised to the shake's amplitude at a shaking frequency; when it ends the camera
// goes back to its own authored noise (usually none).
//
// The amplitude is the one given to ShakeCamera (1 a light knock, 3 a blast), or `intensity`
// for a shake that starts with the object (`shakeOnStart`). The virtual camera's noise is
// the engine's shake, so there is no separate noise component to find.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/render/virtual_camera.h"

namespace game {

class CameraShake : public engine::Behaviour {
  public:
    static constexpr float kDefaultShakeFrequency = 14;  // cycles per second: a rattle

    bool shakeOnStart = false;
    float intensity = 1;  // amplitude of the shake that starts with the object
    float timer = 0;      // seconds of that shake
    float shakeFrequency = kDefaultShakeFrequency;

    void OnEnable() override;
    void Start() override;
    void Update() override;

    // Shakes for TIME seconds at amplitude INTENSE (a new shake replaces a running one).
    void ShakeCamera(float intense, float time);

    float ShakeTimer() const { return _shakeTimer; }
    bool IsShaking() const { return _shakeTimer > 0; }

    static void Reflect(engine::Reflector<CameraShake>& r);

  private:
    void FindCamera();
    void ApplyNoise();

    engine::Ref<engine::VirtualCamera> _virtualCam;
    float _shakeTimer = 0;
    float _amplitude = 0;
    // The camera's own noise, put back when a shake ends.
    float _restAmplitude = 0;
    float _restFrequency = 1;
    bool _cameraFound = false;
};

}  // namespace game
