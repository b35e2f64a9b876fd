// The camera brain: a component on the main camera that takes the live virtual camera
// (switched on, highest priority, the latest switched on among equals) and blends the main
// camera's pose from the previous one to it. The camera system module updates every
// virtual camera and then every brain after LateUpdate, so targets have moved for the frame.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/engine_module.h"
#include "engine/core/reflection.h"
#include "engine/render/virtual_camera.h"

namespace engine {

class Camera;

enum class CameraBlendStyle { Cut, EaseInOut, EaseIn, EaseOut, Linear };

template <>
struct EnumNames<CameraBlendStyle> {
    static constexpr std::pair<CameraBlendStyle, const char*> values[] = {
        {CameraBlendStyle::Cut, "Cut"},       {CameraBlendStyle::EaseInOut, "EaseInOut"},
        {CameraBlendStyle::EaseIn, "EaseIn"}, {CameraBlendStyle::EaseOut, "EaseOut"},
        {CameraBlendStyle::Linear, "Linear"},
    };
};

// How the brain moves from one live camera to the next.
struct CameraBlend {
    CameraBlendStyle style = CameraBlendStyle::EaseInOut;
    float duration = 2;  // seconds
};

// Weight of the new camera `elapsed` seconds into a blend: 0 at the start, 1 when done.
float BlendWeight(const CameraBlend& blend, float elapsed);

// Position and field of view interpolated, rotation along the shortest arc.
CameraPose BlendPoses(const CameraPose& from, const CameraPose& to, float weight);

std::optional<CameraBlendStyle> ParseBlendStyle(std::string_view name);

class CameraBrain : public Behaviour {
  public:
    CameraBlendStyle blendStyle = CameraBlendStyle::EaseInOut;
    float blendTime = 2;           // seconds
    bool ignoreTimeScale = false;  // blend on real time

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    // Picks the live camera, advances the blend and poses this object (the camera system
    // calls it once per frame).
    void UpdateBrain(float dt);

    VirtualCamera* LiveCamera() const { return _live.Get(); }
    bool IsBlending() const { return _blending; }
    // What the main camera shows this frame; the renderer takes the field of view from here.
    const CameraPose& CurrentPose() const { return _pose; }
    float FieldOfView() const { return _pose.fieldOfView; }

    static void Reflect(Reflector<CameraBrain>& r);

  private:
    VirtualCamera* PickLive() const;
    void Show(const CameraPose& pose);

    Ref<Camera> _camera;  // the camera on this object, given the field of view
    Ref<VirtualCamera> _live;
    Ref<VirtualCamera> _from;  // the camera blended away from, while it still runs
    CameraPose _fromPose;      // its pose when it stopped, or the pose a blend was cut at
    CameraPose _pose;
    float _blendElapsed = 0;
    bool _blending = false;
    bool _hasPose = false;
};

// Keeps the switched-on virtual cameras and the brains, and updates them after LateUpdate.
class CameraSystem final : public EngineModule {
  public:
    CameraSystem();
    // Returns the camera's activation stamp.
    uint64_t Register(VirtualCamera& camera);
    void Unregister(VirtualCamera& camera);
    void Register(CameraBrain& brain);
    void Unregister(CameraBrain& brain);
    const std::vector<VirtualCamera*>& Cameras() const { return _cameras; }

    void OnLateUpdate() override;

  private:
    std::vector<VirtualCamera*> _cameras;  // enabled and active ones only
    std::vector<CameraBrain*> _brains;
    uint64_t _nextStamp = 1;
};

}  // namespace engine
