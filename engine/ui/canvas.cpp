// Canvas scaling, render modes and registration with the UI system.
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/type_of.h"
#include "engine/render/camera.h"  // the canvas's camera: only its viewport is read
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen_projection.h"
#include "engine/ui/ui_system.h"

namespace engine {

// Maps each canvas to a pixel area and a scale, then writes both into its transform and rectangle.
// FitScreen drives the layout: ScreenArea picks the camera's rectangle or the whole screen,
// ScaleFactor turns it into pixels per unit, and the rectangle gets the area divided by that
// scale. World-space canvases skip all this and at most turn to the camera. Enabling and disabling
// add the canvas to the UI system and take it out.
CQ_REGISTER_COMPONENT(Canvas)

void Canvas::Reflect(Reflector<Canvas>& r) {
    r.Field("sortOrder", &Canvas::sortOrder)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("renderMode", &Canvas::renderMode)
        .Field("worldCamera", &Canvas::worldCamera)
        .Field("planeDistance", &Canvas::planeDistance)
        .Field("alwaysOnTop", &Canvas::alwaysOnTop)
        .Field("faceCamera", &Canvas::faceCamera)
        .Check(&Canvas::Validate);
}

void Canvas::Validate(const Canvas& canvas, FieldProblems& problems) {
    // Written as a negated comparison so that NaN is refused along with zero and negatives.
    if (!(canvas.planeDistance > 0)) {
        problems.Add("planeDistance",
                     Format("plane distance {0} must be above zero (metres in front of the "
                            "camera)",
                            canvas.planeDistance));
    }
}

// Unusable sizes give 1, since the logarithms below need positive ratios. For a 540 x 1920 screen,
// a 1080 x 1920 reference and match 0.5, the logs are -1 and 0, their blend is -0.5, and the scale
// is about 0.71.
float Canvas::ComputeScaleFactor(glm::vec2 screen, glm::vec2 reference, float match) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0)
        return 1;
    float t = std::clamp(match, 0.0f, 1.0f);
    float logWidth = std::log2(screen.x / reference.x);
    float logHeight = std::log2(screen.y / reference.y);
    return std::max(kMinScale, std::exp2(logWidth + (logHeight - logWidth) * t));
}

bool Canvas::FollowsCamera() const {
    if (renderMode != RenderMode::ScreenSpaceCamera)
        return false;
    const Camera* camera = worldCamera.Get();
    return camera != nullptr && camera->IsActiveAndEnabled();
}

UiRect Canvas::ScreenArea() const {
    if (FollowsCamera()) {
        // The rectangle the renderer gives the camera's view.
        glm::vec4 pixels = worldCamera->Projection().PixelRect();
        return {pixels.x, pixels.y, pixels.z, pixels.w};
    }
    // At least one pixel each way, so a minimised window still has an area to divide up.
    glm::vec2 screen = GetEngine().input.screenSize;
    return {0, 0, std::max(screen.x, 1.0f), std::max(screen.y, 1.0f)};
}

float Canvas::ScaleFactor() const {
    if (InWorld())
        return 1;
    return ComputeScaleFactor(ScreenArea().Size(), referenceResolution, matchWidthOrHeight);
}

glm::vec2 Canvas::CanvasSize() const {
    if (InWorld()) {
        const RectTransform* rect = RectOf(*gameObject);
        return rect != nullptr ? rect->sizeDelta : glm::vec2(0);
    }
    return ScreenArea().Size() / ScaleFactor();
}

// Walks the ancestors only. A canvas found there counts even when it is disabled, because its
// enabled state is not tested.
bool Canvas::IsRoot() const {
    for (GameObject* node = gameObject->Parent(); node != nullptr; node = node->Parent())
        if (node->GetComponent<Canvas>() != nullptr)
            return false;
    return true;
}

void Canvas::OnEnable() {
    if (RectOf(*gameObject) == nullptr)
        Debug::LogError("Canvas on '" + gameObject->Path() +
                        "' needs a RectTransform on the same object to lay out its children "
                        "(add {\"type\": \"RectTransform\"} to its components)");
    UiSystem::Of(GetEngine()).AddCanvas(this);
}

void Canvas::OnDisable() {
    if (UiSystem* ui = GetEngine().GetModule<UiSystem>())
        ui->RemoveCanvas(this);
}

void Canvas::FaceCamera() {
    const ScreenProjection* projection = UiSystem::Of(GetEngine()).Projection();
    if (projection == nullptr)
        return;
    // A forward vector along the up axis leaves the look rotation without a defined right side, so
    // near-vertical views are skipped before it is built.
    glm::vec3 forward = projection->ViewForward();
    // Upright: a camera looking straight down leaves the canvas as it was.
    if (std::abs(forward.y) > 0.9999f)
        return;
    glm::quat wanted = glm::quatLookAtLH(glm::normalize(forward), glm::vec3(0, 1, 0));
    if (transform->Rotation() != wanted)
        transform->SetRotation(wanted);
}

void Canvas::FitScreen() {
    if (InWorld()) {
        if (faceCamera)
            FaceCamera();
        return;
    }
    // On a 540 x 960 screen with the default reference the scale is 0.5, the centre (270, 480) and
    // sizeDelta 1080 x 1920. Each transform value is set only when it differs, so an unchanged
    // screen causes no transform writes.
    UiRect area = ScreenArea();
    float scale = ScaleFactor();
    glm::vec3 center(area.Center(), 0);
    if (transform->Position() != center)
        transform->SetPosition(center);
    if (transform->Rotation() != glm::quat(1, 0, 0, 0))
        transform->SetRotation(glm::quat(1, 0, 0, 0));
    glm::vec3 scale3(scale, scale, 1);
    if (transform->LocalScale() != scale3)
        transform->SetLocalScale(scale3);
    if (RectTransform* rect = RectOf(*gameObject)) {
        // With both anchors on one point the size comes from sizeDelta alone, and the middle pivot
        // matches the centre position set above.
        rect->anchorMin = rect->anchorMax = glm::vec2(0);
        rect->pivot = glm::vec2(0.5f);
        rect->sizeDelta = area.Size() / scale;
    }
}

}  // namespace engine
