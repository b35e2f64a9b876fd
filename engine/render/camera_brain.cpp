// Camera brain: blend weights and pose interpolation.
#include "engine/render/camera_brain.h"

#include <algorithm>

#include "engine/tween/ease.h"

namespace engine {

float BlendWeight(const CameraBlend& blend, float elapsed) {
    if (blend.style == CameraBlendStyle::Cut || !(blend.duration > 0)) {
        return 1;
    }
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
    out.rotation = glm::normalize(glm::slerp(from.rotation, to.rotation, w));
    out.fieldOfView = from.fieldOfView + (to.fieldOfView - from.fieldOfView) * w;
    return out;
}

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

}  // namespace engine
