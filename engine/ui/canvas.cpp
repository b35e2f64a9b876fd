// Canvas scaling and registration with the UI system.
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

CQ_REGISTER_COMPONENT(Canvas)

float Canvas::ComputeScaleFactor(glm::vec2 screen, glm::vec2 reference, float match) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0)
        return 1;
    float t = std::clamp(match, 0.0f, 1.0f);
    float logWidth = std::log2(screen.x / reference.x);
    float logHeight = std::log2(screen.y / reference.y);
    return std::max(kMinScale, std::exp2(logWidth + (logHeight - logWidth) * t));
}

glm::vec2 Canvas::ScreenSize() const {
    glm::vec2 screen = GetEngine().input.screenSize;
    return {std::max(screen.x, 1.0f), std::max(screen.y, 1.0f)};
}

float Canvas::ScaleFactor() const {
    return ComputeScaleFactor(ScreenSize(), referenceResolution, matchWidthOrHeight);
}

glm::vec2 Canvas::CanvasSize() const {
    return ScreenSize() / ScaleFactor();
}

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

void Canvas::FitScreen() {
    glm::vec2 screen = ScreenSize();
    float scale = ScaleFactor();
    glm::vec3 center(screen * 0.5f, 0);
    if (transform->Position() != center)
        transform->SetPosition(center);
    if (transform->Rotation() != glm::quat(1, 0, 0, 0))
        transform->SetRotation(glm::quat(1, 0, 0, 0));
    glm::vec3 scale3(scale, scale, 1);
    if (transform->LocalScale() != scale3)
        transform->SetLocalScale(scale3);
    if (RectTransform* rect = RectOf(*gameObject)) {
        rect->anchorMin = rect->anchorMax = glm::vec2(0);
        rect->pivot = glm::vec2(0.5f);
        rect->sizeDelta = screen / scale;
    }
}

}  // namespace engine
