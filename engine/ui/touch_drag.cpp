// TouchDrag: ray-plane intersection at the object's depth.
#include "engine/ui/touch_drag.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/ui/screen_projection.h"
#include "engine/ui/ui_system.h"

namespace engine {

// Moves the object by meeting the pointer's ray with a plane through the object, facing along the
// camera's view. Update looks for a pointer until a grab succeeds, then keeps that pointer, plane
// and offset until the pointer is released or gone.
CQ_REGISTER_COMPONENT(TouchDrag)

namespace {
bool IntersectPlane(const ScreenRay& ray, glm::vec3 point, glm::vec3 normal, glm::vec3* hit) {
    float along = glm::dot(ray.direction, normal);
    if (std::abs(along) < 1e-6f)
        return false;  // the ray runs along the plane
    // Distance along the ray in lengths of its direction: a plane 10 ahead with along = 0.5 gives
    // t = 20. A negative t lies behind the origin.
    float t = glm::dot(point - ray.origin, normal) / along;
    if (t < 0)
        return false;
    *hit = ray.origin + ray.direction * t;
    return true;
}
}  // namespace

void TouchDrag::OnEnable() {
    _grabbing = false;
    _pointer = -1;
}

int TouchDrag::FindPointer() const {
    const Input& input = GetEngine().input;
    const EventSystem& events = UiSystem::Of(GetEngine()).Events();
    for (int i = 0; i < input.PointerCount(); ++i) {
        const Pointer& pointer = input.GetPointer(i);
        if (!pointer.held)
            continue;
        const PointerEventData* data = events.Current(pointer.id);
        GameObject* pressed = data != nullptr ? data->pressed.Get() : nullptr;
        // Climbs from this object through its parents, so a press on an ancestor counts but one on
        // a child does not.
        for (GameObject* node = gameObject; pressed != nullptr && node != nullptr;
             node = node->Parent())
            if (node == pressed)
                return pointer.id;
    }
    const Pointer* primary = input.Primary();
    return primary != nullptr && primary->held ? primary->id : -1;
}

void TouchDrag::Update() {
    ScreenProjection* projection = UiSystem::Of(GetEngine()).Projection();
    if (projection == nullptr)
        return;
    const Input& input = GetEngine().input;
    if (!_grabbing)
        _pointer = FindPointer();
    const Pointer* pointer = _pointer >= 0 ? input.FindPointer(_pointer) : nullptr;
    if (pointer == nullptr || !pointer->held) {
        _grabbing = false;
        _pointer = -1;
        return;
    }
    ScreenRay ray = projection->ScreenPointToRay(pointer->position);
    if (!_grabbing) {
        // The plane stays fixed for the whole grab, so later moves of the object or camera do not
        // shift it.
        _planePoint = transform->Position();
        _planeNormal = projection->ViewForward();
        glm::vec3 hit;
        if (!IntersectPlane(ray, _planePoint, _planeNormal, &hit))
            return;
        // With the object at x = 5 and the hit at 3 the offset is 2, so a later hit at 4 puts the
        // object at 6.
        _offset = keepGrabOffset ? _planePoint - hit : glm::vec3(0);
        _grabbing = true;
        if (!keepGrabOffset)
            transform->SetPosition(hit);
        return;
    }
    glm::vec3 hit;
    // A miss leaves the object where it is and the grab in force.
    if (IntersectPlane(ray, _planePoint, _planeNormal, &hit))
        transform->SetPosition(hit + _offset);
}

}  // namespace engine
