// The shake countdown and the camera noise it drives.
#include "game/truck/camera_shake.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace game {

// Runs a timed shake by overwriting a virtual camera's noise settings, then puts the camera's own
// values back when the time is up. ShakeCamera stores the time and amplitude, Update counts the
// time down, and both end in ApplyNoise, which picks the shaking or the resting pair by whether
// time is left. FindCamera reads the resting pair once, before anything here has written to the
// camera.
CQ_REGISTER_COMPONENT(CameraShake)

void CameraShake::Reflect(engine::Reflector<CameraShake>& r) {
    r.Field("shakeOnStart", &CameraShake::shakeOnStart)
        .Field("intensity", &CameraShake::intensity)
        .Field("timer", &CameraShake::timer)
        .Field("shakeFrequency", &CameraShake::shakeFrequency)
        .Check([](const CameraShake& shake, engine::FieldProblems& problems) {
            // Written as a negated test so that NaN, which fails every comparison, is reported as
            // well.
            if (!(shake.intensity >= 0))
                problems.Add("intensity", engine::Format("shake intensity {0} cannot be negative",
                                                         shake.intensity));
            if (!(shake.timer >= 0))
                problems.Add("timer",
                             engine::Format("shake time {0} cannot be negative", shake.timer));
            if (!(shake.shakeFrequency >= 0))
                problems.Add(
                    "shakeFrequency",
                    engine::Format("shake frequency {0} cannot be negative", shake.shakeFrequency));
        });
}

void CameraShake::OnEnable() {
    // On the first enabling the camera may not be found yet; the shake is then only stored, and
    // the ApplyNoise in Start shows it.
    if (shakeOnStart)
        ShakeCamera(intensity, timer);
}

void CameraShake::Start() {
    FindCamera();
    ApplyNoise();
}

void CameraShake::FindCamera() {
    if (_cameraFound)
        return;
    // Set before the lookup, so a missing camera is logged once and a shake's noise is not later
    // taken for the resting noise.
    _cameraFound = true;
    _virtualCam = GetComponent<engine::VirtualCamera>();
    if (!_virtualCam) {
        Debug::LogErrorFormat(
            "CameraShake on '{0}': the object has no VirtualCamera, so its shakes count down "
            "but show nothing. Put the CameraShake on the virtual camera's object.",
            gameObject->Path());
        return;
    }
    _restAmplitude = _virtualCam->noiseAmplitude;
    _restFrequency = _virtualCam->noiseFrequency;
}

void CameraShake::ShakeCamera(float intense, float time) {
    _shakeTimer = time;
    _amplitude = std::max(0.0f, intense);  // NaN reads as no shake too
    ApplyNoise();
}

void CameraShake::Update() {
    if (!(_shakeTimer > 0))
        return;
    // With 0.01 s left and a 0.02 s frame this gives -0.01, and the ApplyNoise below restores the
    // resting noise in that same frame.
    _shakeTimer -= GetEngine().time.deltaTime;
    ApplyNoise();
}

void CameraShake::ApplyNoise() {
    engine::VirtualCamera* camera = _virtualCam.Get();
    if (camera == nullptr)
        return;
    if (_shakeTimer > 0) {
        camera->noiseAmplitude = _amplitude;
        camera->noiseFrequency = std::max(0.0f, shakeFrequency);
    } else {
        camera->noiseAmplitude = _restAmplitude;
        camera->noiseFrequency = _restFrequency;
    }
}

}  // namespace game
