// Where things show on the screen, and what a finger there would touch.
#include "tools/autoplay/eyes.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen_projection.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace autoplay {

// Nearly all the looks below begin with this test, so a null, destroyed or inactive object ends as
// false before its components are read. The null test has to stay first, since the other two go
// through the pointer.
bool Eyes::Shown(const engine::GameObject* object) {
    return object != nullptr && !object->IsDestroyed() && object->ActiveInHierarchy();
}

// The edges count as on the screen: on one 1920 wide, x = 1920 passes and x = 1921 does not.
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
    // The point is written before this test, so a false return can still have changed it. Callers
    // go by the result, not by the point.
    return OnScreen(*at);
}

bool Eyes::WorldPoint(glm::vec3 world, glm::vec2* at) const {
    const engine::ScreenProjection* projection = engine::UiSystem::Of(_engine).Projection();
    if (projection == nullptr)
        return false;
    const glm::vec3 screen = projection->WorldToScreenPoint(world);
    // A point behind the camera can still project to x and y inside the screen, so depth is tested
    // before the position is used.
    if (screen.z <= 0)
        return false;
    *at = glm::vec2(screen);
    return OnScreen(*at);
}

bool Eyes::ColliderPoint(const engine::GameObject* object, glm::vec2* at) const {
    if (!Shown(object))
        return false;
    const engine::Collider* collider = object->GetComponent<engine::Collider>();
    // The object's own collider wins over those of its children. Only the one picked here is
    // judged: if it is disabled, no other is tried.
    if (collider == nullptr)
        collider = object->GetComponentInChildren<engine::Collider>();
    if (collider == nullptr || !collider->IsEnabled())
        return false;
    // The centre is in the collider's own space, so it goes through the collider's transform,
    // which may be a child's rather than the object's.
    return WorldPoint(collider->transform->TransformPoint(collider->center), at);
}

bool Eyes::Reaches(glm::vec2 at, const engine::GameObject* target) const {
    if (!Shown(target))
        return false;
    const engine::GameObject* hit = engine::UiSystem::Of(_engine).Events().TargetAt(at);
    if (hit == nullptr)
        return false;
    // Both directions count: a press on a button's label reaches the button above it, and a press
    // taken by a button reaches the icon inside it. Two siblings pass neither test.
    return hit->transform->IsChildOf(target->transform) ||
           target->transform->IsChildOf(hit->transform);
}

bool Eyes::TouchPoint(const engine::GameObject* target, glm::vec2* at) const {
    if (!Shown(target))
        return false;
    // A RectTransform decides how the target is placed: with one it is a widget measured on the
    // screen, without one it is a 3D object seen through the camera.
    const bool placed = target->GetComponent<engine::RectTransform>() != nullptr
                            ? WidgetPoint(target, at)
                            : ColliderPoint(target, at);
    // The order matters: the point is only sure to be filled in once the placing has succeeded.
    return placed && Reaches(*at, target);
}

bool Eyes::Tappable(const engine::GameObject* button, glm::vec2* at) const {
    if (!Shown(button))
        return false;
    const auto* selectable = button->GetComponent<engine::Selectable>();
    if (selectable == nullptr || !selectable->IsInteractable())
        return false;
    // The selectable's own target graphic is asked first, and a graphic on the button itself only
    // stands in when none is set.
    const engine::Graphic* picture = selectable->targetGraphic
                                         ? selectable->targetGraphic.Get()
                                         : button->GetComponent<engine::Graphic>();
    if (picture == nullptr || !picture->IsEnabled() || !picture->raycastTarget)
        return false;
    return TouchPoint(button, at);
}

engine::GameObject* Eyes::FindRoot(const engine::Engine& engine, std::string_view name) {
    for (int i = 0; i < engine.scenes.SceneCount(); ++i) {
        const engine::Scene* scene = engine.scenes.GetSceneAt(i);
        if (scene == nullptr)
            continue;
        for (const auto& root : scene->Roots())
            if (!root->IsDestroyed() && root->Name() == name)
                return root.get();
    }
    return nullptr;
}

// The search goes depth first, a parent before its children. Of two objects with the same name,
// the one in the earlier child's branch is returned, even when it lies deeper. A destroyed object
// ends the search of its branch.
engine::GameObject* Eyes::FindBelow(engine::GameObject* root, std::string_view name) {
    if (root == nullptr || root->IsDestroyed())
        return nullptr;
    if (root->Name() == name)
        return root;
    const engine::Transform* transform = root->transform;
    for (int i = 0; i < transform->ChildCount(); ++i) {
        if (engine::GameObject* found = FindBelow(transform->GetChild(i)->gameObject, name))
            return found;
    }
    return nullptr;
}

bool Eyes::ReadNumber(const engine::GameObject* text, int* value) {
    if (!Shown(text))
        return false;
    const auto* label = text->GetComponent<engine::Text>();
    if (label == nullptr)
        return false;
    // Digits are gathered left to right: "1,234" goes 1, 12, 123, 1234. The value is kept wider
    // than an int so that it can pass the limit and be noticed.
    long long number = 0;
    bool digits = false;
    for (char c : label->text) {
        if (c < '0' || c > '9')
            continue;  // grouping marks, spaces, a currency sign
        number = number * 10 + (c - '0');
        digits = true;
        // Testing after each digit keeps the number small enough for the next multiplication,
        // however long the text is. 2147483647 is still accepted, 2147483648 is not.
        if (number > 2147483647LL)
            return false;
    }
    // Without this an empty label would read as 0. The caller's value is left untouched on every
    // false return.
    if (!digits)
        return false;
    *value = static_cast<int>(number);
    return true;
}

}  // namespace autoplay
