// Camera brain: blend weights and pose interpolation.
#include "engine/render/camera_brain.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/tween/ease.h"

namespace engine {

// Chooses a live virtual camera for each brain and moves the brain's object to that camera's pose,
// blending when the choice changes. Each late update first poses the virtual cameras and then runs
// the brains, so brains read poses from the same frame. A brain remembers the pose it last showed,
// which is where a new blend starts. Registration hands out rising stamps that decide between
// cameras of equal priority.
float BlendWeight(const CameraBlend& blend, float elapsed) {
    // Tested before the division below. A zero, negative or NaN duration counts as a finished
    // blend.
    if (blend.style == CameraBlendStyle::Cut || !(blend.duration > 0)) {
        return 1;
    }
    // Clamping holds late frames at the end: 0.5 s into a 2 s blend gives 0.25, and 3 s gives 1.
    const float t = std::clamp(elapsed / blend.duration, 0.0f, 1.0f);
    switch (blend.style) {
        case CameraBlendStyle::EaseInOut:
            return EvaluateEase(Ease::InOutSine, t);
        case CameraBlendStyle::EaseIn:
            return EvaluateEase(Ease::InSine, t);
        case CameraBlendStyle::EaseOut:
            return EvaluateEase(Ease::OutSine, t);
        case CameraBlendStyle::Linear:
            return t;
        case CameraBlendStyle::Cut:
            return 1;
    }
    return 1;
}

CameraPose BlendPoses(const CameraPose& from, const CameraPose& to, float weight) {
    const float w = std::clamp(weight, 0.0f, 1.0f);
    CameraPose out;
    out.position = from.position + (to.position - from.position) * w;
    // Normalising removes rounding error, which could otherwise build up as interrupted blends
    // start from already blended rotations.
    out.rotation = glm::normalize(glm::slerp(from.rotation, to.rotation, w));
    // From 60 to 40 degrees at weight 0.25 gives 55.
    out.fieldOfView = from.fieldOfView + (to.fieldOfView - from.fieldOfView) * w;
    return out;
}

// The match is exact and case-sensitive. The names repeat those in the EnumNames table, so a new
// style needs an entry in both.
std::optional<CameraBlendStyle> ParseBlendStyle(std::string_view name) {
    if (name == "Cut")
        return CameraBlendStyle::Cut;
    if (name == "EaseInOut")
        return CameraBlendStyle::EaseInOut;
    if (name == "EaseIn")
        return CameraBlendStyle::EaseIn;
    if (name == "EaseOut")
        return CameraBlendStyle::EaseOut;
    if (name == "Linear")
        return CameraBlendStyle::Linear;
    return std::nullopt;
}

void CameraBrain::Reflect(Reflector<CameraBrain>& r) {
    r.Field("blendStyle", &CameraBrain::blendStyle)
        .Field("blendTime", &CameraBrain::blendTime)
        .Field("ignoreTimeScale", &CameraBrain::ignoreTimeScale);
}

void CameraBrain::OnEnable() {
    // May find nothing if the camera is added later; Start tries once more.
    _camera = GetComponent<Camera>();
    GetEngine().GetOrAddModule<CameraSystem>().Register(*this);
}

void CameraBrain::Start() {
    if (!_camera) {
        _camera = GetComponent<Camera>();  // added after the brain
    }
}

void CameraBrain::Show(const CameraPose& pose) {
    transform->SetPositionAndRotation(pose.position, pose.rotation);
    // Without a camera on the object the transform still moves, and just the field of view is left
    // out.
    if (Camera* camera = _camera.Get()) {
        camera->fieldOfView = pose.fieldOfView;
    }
}

void CameraBrain::OnDisable() {
    // A lookup that may find nothing, so disabling a brain does not create a camera system.
    if (CameraSystem* system = GetEngine().GetModule<CameraSystem>()) {
        system->Unregister(*this);
    }
}

VirtualCamera* CameraBrain::PickLive() const {
    VirtualCamera* best = nullptr;
    // Needs no null test because UpdateBrain is called by the camera system itself.
    for (VirtualCamera* camera : GetEngine().GetModule<CameraSystem>()->Cameras()) {
        // Of priority 10 with stamp 3, priority 10 with stamp 7 and priority 5 with stamp 9, the
        // second wins: the stamp counts between equal priorities.
        if (best == nullptr || camera->priority > best->priority ||
            (camera->priority == best->priority &&
             camera->ActivationStamp() > best->ActivationStamp())) {
            best = camera;
        }
    }
    return best;
}

void CameraBrain::UpdateBrain(float dt) {
    VirtualCamera* live = PickLive();
    if (live != _live.Get()) {
        // A change of view: blend from what is on screen now, unless this is the first
        // view or the blend is a cut.
        const CameraBlend blend{blendStyle, blendTime};
        // A weight already at 1 at time 0 means a cut or a blend without duration, so one test
        // covers both.
        if (_hasPose && live != nullptr && BlendWeight(blend, 0) < 1) {
            // Serves as the fixed starting pose if the old camera is gone or switched off; while
            // it runs, its own pose replaces this each frame.
            _fromPose = _pose;
            _from = _blending ? nullptr : _live;  // an interrupted blend freezes where it is
            _blending = true;
            _blendElapsed = 0;
        } else {
            _blending = false;
        }
        _live = live;
    }
    // The last pose is kept, so a camera switched on later blends from it instead of jumping.
    if (live == nullptr) {
        return;  // no view: the camera stays where it is
    }
    CameraPose pose = live->State();
    if (_blending) {
        // Time is added before weighing, so the blend moves in its first frame: 0.5 s into a 2 s
        // linear blend shows a quarter of the way.
        _blendElapsed += dt;
        if (VirtualCamera* from = _from.Get(); from != nullptr && from->IsActiveAndEnabled()) {
            _fromPose = from->State();
        }
        // Reads the current fields, so changing the style or time during a blend takes effect at
        // once.
        const float weight = BlendWeight({blendStyle, blendTime}, _blendElapsed);
        pose = BlendPoses(_fromPose, pose, weight);
        if (weight >= 1) {
            _blending = false;
            _from = nullptr;
        }
    }
    // Saved after blending, so an interrupted blend restarts from what was really shown.
    _pose = pose;
    _hasPose = true;
    Show(pose);
}

CameraSystem::CameraSystem() {
    // Reserving avoids early reallocations and sets no limit on the number of cameras or brains.
    _cameras.reserve(32);
    _brains.reserve(4);
}

uint64_t CameraSystem::Register(VirtualCamera& camera) {
    if (std::find(_cameras.begin(), _cameras.end(), &camera) == _cameras.end()) {
        _cameras.push_back(&camera);
    }
    // A camera registered twice keeps one entry but gets a fresh stamp.
    return _nextStamp++;
}

void CameraSystem::Unregister(VirtualCamera& camera) {
    std::erase(_cameras, &camera);
}

void CameraSystem::Register(CameraBrain& brain) {
    if (std::find(_brains.begin(), _brains.end(), &brain) == _brains.end()) {
        _brains.push_back(&brain);
    }
}

void CameraSystem::Unregister(CameraBrain& brain) {
    std::erase(_brains, &brain);
}

void CameraSystem::OnLateUpdate() {
    const Time& time = GetEngine().time;
    // The update calls must not register or unregister cameras or brains, since changing a vector
    // during its loop invalidates the iteration.
    for (VirtualCamera* camera : _cameras) {
        camera->UpdatePose(time.deltaTime, time.time);
    }
    for (CameraBrain* brain : _brains) {
        // Ignoring the time scale affects the blend clock alone; the virtual cameras above still
        // move on scaled time.
        brain->UpdateBrain(brain->ignoreTimeScale ? time.unscaledDeltaTime : time.deltaTime);
    }
}

}  // namespace engine

CQ_REGISTER_COMPONENT(engine::CameraBrain)
