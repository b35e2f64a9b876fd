// Camera component: projections from its transform and the screen size.
#include "engine/render/camera.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/type_of.h"
#include "engine/render/render_module.h"

namespace engine {

CQ_REGISTER_COMPONENT(Camera)

void Camera::Reflect(Reflector<Camera>& r) {
    r.Field("fieldOfView", &Camera::fieldOfView)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("depth", &Camera::depth)
        .Field("rect", &Camera::rect);
}

Camera* Camera::Main(const Engine& engine) {
    RenderModule* module = engine.GetModule<RenderModule>();
    return module != nullptr ? module->MainCamera() : nullptr;
}

void Camera::Awake() {
    _module = &GetEngine().GetOrAddModule<RenderModule>();
    if (!(nearClipPlane > 0) || !(farClipPlane > nearClipPlane)) {
        Debug::LogError(
            Format("Camera on '{0}': clip planes {1} to {2} are not usable (need "
                   "0 < near < far); drawing with them clamped",
                   gameObject->Path(), nearClipPlane, farClipPlane));
    }
    if (!(fieldOfView > 0 && fieldOfView < 180) && !orthographic) {
        Debug::LogError(
            Format("Camera on '{0}': field of view {1} must be between 0 and 180 "
                   "degrees; drawing with it clamped",
                   gameObject->Path(), fieldOfView));
    }
}

void Camera::OnEnable() {
    _module->Register(*this);
}
void Camera::OnDisable() {
    _module->Unregister(*this);
}

glm::vec2 Camera::ScreenSize() const {
    return GetEngine().input.screenSize;
}

CameraProjection Camera::Projection() const {
    CameraLens lens;
    lens.orthographic = orthographic;
    lens.fieldOfView = fieldOfView;
    lens.orthographicSize = orthographicSize;
    lens.nearClipPlane = nearClipPlane;
    lens.farClipPlane = farClipPlane;
    return CameraProjection(transform->Position(), transform->Rotation(), lens, ScreenSize(),
                            {rect.x, rect.y, rect.z, rect.w});
}

CameraView Camera::View() const {
    CameraView view;
    view.projection = Projection();
    view.clear = clearFlags;
    view.backgroundColor = backgroundColor;
    view.cullingMask = static_cast<uint32_t>(cullingMask);
    return view;
}

int Camera::PixelWidth() const {
    return static_cast<int>(Projection().PixelRect().z);
}
int Camera::PixelHeight() const {
    return static_cast<int>(Projection().PixelRect().w);
}
float Camera::Aspect() const {
    return Projection().Aspect();
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    return Projection().WorldToScreenPoint(world);
}
glm::vec3 Camera::WorldToViewportPoint(glm::vec3 world) const {
    return Projection().WorldToViewportPoint(world);
}
glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const {
    return Projection().ScreenToWorldPoint(screen);
}
glm::vec3 Camera::ViewportToWorldPoint(glm::vec3 viewport) const {
    return Projection().ViewportToWorldPoint(viewport);
}
Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
    return Projection().ScreenPointToRay(screen);
}
Ray Camera::ViewportPointToRay(glm::vec2 viewport) const {
    return Projection().ViewportPointToRay(viewport);
}

}  // namespace engine
