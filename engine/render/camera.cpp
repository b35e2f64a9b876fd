// Camera component: projections from its transform and the screen size.
#include "engine/render/camera.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/type_of.h"
#include "engine/render/render_module.h"

namespace engine {

// Registers the camera component, checks its settings and answers projection queries. Each query
// builds a new CameraProjection from the current transform, fields and screen size, so a changed
// field takes effect on the next call with no cache to refresh. Awake obtains the render module,
// and enabling or disabling the camera then adds it to or removes it from that module. The same
// validation serves reflected data and cameras set up in code.
CQ_REGISTER_COMPONENT(Camera)

void Camera::Reflect(Reflector<Camera>& r) {
    // The strings are the keys used in scene data, so renaming one changes what scene files must
    // contain.
    r.Field("fieldOfView", &Camera::fieldOfView)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("depth", &Camera::depth)
        .Field("rect", &Camera::rect)
        .Check(&Camera::Validate);
}

void Camera::Validate(const Camera& c, FieldProblems& problems) {
    // Written as a negated test so that NaN fails too: NaN <= 0 would be false and let it through.
    // Just the lens in use is checked, so an orthographic camera may carry a field of view of 0.
    if (!c.orthographic && !(c.fieldOfView > 0 && c.fieldOfView < 180)) {
        problems.Add(
            "fieldOfView",
            Format("field of view {0} must be above 0 and below 180 degrees", c.fieldOfView));
    }
    if (c.orthographic && !(c.orthographicSize > 0)) {
        problems.Add("orthographicSize",
                     Format("orthographic size {0} must be above 0", c.orthographicSize));
    }
    // The far plane is compared once the near plane is valid, so a bad near value gives one
    // problem, not two. Equal planes, such as 0.3 and 0.3, are refused.
    if (!(c.nearClipPlane > 0)) {
        problems.Add("nearClipPlane",
                     Format("near clip plane {0} must be above 0", c.nearClipPlane));
    } else if (!(c.farClipPlane > c.nearClipPlane)) {
        problems.Add("farClipPlane", Format("far clip plane {0} must be beyond the near one ({1})",
                                            c.farClipPlane, c.nearClipPlane));
    }
    // z and w are the width and height. The x and y offsets are not limited here.
    if (!(c.rect.z > 0 && c.rect.w > 0)) {
        problems.Add("rect",
                     Format("viewport ({0}, {1}, {2}, {3}) needs a width and height above 0",
                            c.rect.x, c.rect.y, c.rect.z, c.rect.w));
    }
}

Camera* Camera::Main(const Engine& engine) {
    // A plain lookup, so asking for the main camera does not create a render module.
    RenderModule* module = engine.GetModule<RenderModule>();
    return module != nullptr ? module->MainCamera() : nullptr;
}

void Camera::Awake() {
    // Must be set before OnEnable, which uses the pointer without a test. The first camera to wake
    // creates the module if there is none yet.
    _module = &GetEngine().GetOrAddModule<RenderModule>();
    // Scene data was checked by the loader; this catches cameras set up in code.
    FieldProblems problems;
    Validate(*this, problems);
    // Problems are logged and do not stop the camera from being enabled.
    if (!problems.Empty()) {
        Debug::LogError(Format("Camera on '{0}': {1}; drawing with the values clamped",
                               gameObject->Path(), problems.Text()));
    }
}

void Camera::OnEnable() {
    _module->Register(*this);
}
void Camera::OnDisable() {
    _module->Unregister(*this);
}

glm::vec2 Camera::ScreenSize() const {
    // Taken from the engine's input state and not from a window, so projections also work in
    // headless runs.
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
    // The cast keeps the bits: -1 becomes 0xFFFFFFFF, which selects all 32 layers.
    view.cullingMask = static_cast<uint32_t>(cullingMask);
    return view;
}

int Camera::PixelWidth() const {
    // The cast drops any fraction, so a width of 959.5 would give 959.
    return static_cast<int>(Projection().PixelRect().z);
}
int Camera::PixelHeight() const {
    return static_cast<int>(Projection().PixelRect().w);
}
float Camera::Aspect() const {
    return Projection().Aspect();
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    // This and the conversions below rebuild the projection for one call. Code converting many
    // points can hold a single Projection() result for as long as the camera and screen stay
    // unchanged.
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
