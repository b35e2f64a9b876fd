// Where things show on the screen, and what a finger there would touch.
#include "tools/autoplay/eyes.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen_projection.h"
#include "engine/ui/ui_system.h"

namespace autoplay {

bool Eyes::Shown(const engine::GameObject* object) {
    return object != nullptr && !object->IsDestroyed() && object->ActiveInHierarchy();
}

bool Eyes::OnScreen(glm::vec2 at) const {
    const glm::vec2 size = _engine.input.screenSize;
    return at.x >= 0 && at.y >= 0 && at.x <= size.x && at.y <= size.y;
}

bool Eyes::WidgetPoint(const engine::GameObject* widget, glm::vec2* at) const {
    if (!Shown(widget))
        return false;
    const auto* rect = widget->GetComponent<engine::RectTransform>();
    if (rect == nullptr)
        return false;
    *at = rect->ScreenRect().Center();
    return OnScreen(*at);
}

bool Eyes::WorldPoint(glm::vec3 world, glm::vec2* at) const {
    const engine::ScreenProjection* projection = engine::UiSystem::Of(_engine).Projection();
    if (projection == nullptr)
        return false;
    const glm::vec3 screen = projection->WorldToScreenPoint(world);
    if (screen.z <= 0)
        return false;
    *at = glm::vec2(screen);
    return OnScreen(*at);
}

bool Eyes::ColliderPoint(const engine::GameObject* object, glm::vec2* at) const {
    if (!Shown(object))
        return false;
    const engine::Collider* collider = object->GetComponent<engine::Collider>();
    if (collider == nullptr)
        collider = object->GetComponentInChildren<engine::Collider>();
    if (collider == nullptr || !collider->IsEnabled())
        return false;
    return WorldPoint(collider->transform->TransformPoint(collider->center), at);
}

bool Eyes::Reaches(glm::vec2 at, const engine::GameObject* target) const {
    if (!Shown(target))
        return false;
    const engine::GameObject* hit = engine::UiSystem::Of(_engine).Events().TargetAt(at);
    if (hit == nullptr)
        return false;
    return hit->transform->IsChildOf(target->transform) ||
           target->transform->IsChildOf(hit->transform);
}

bool Eyes::TouchPoint(const engine::GameObject* target, glm::vec2* at) const {
    if (!Shown(target))
        return false;
    const bool placed = target->GetComponent<engine::RectTransform>() != nullptr
                            ? WidgetPoint(target, at)
                            : ColliderPoint(target, at);
    return placed && Reaches(*at, target);
}

}  // namespace autoplay
