// VirtualJoystick: finger position to a clamped direction and the handle's place.
#include "engine/ui/virtual_joystick.h"

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// Turns one pointer's position into a stick direction and moves the handle to match. A press
// claims the stick for its pointer id, drags from that id update it through Follow, and its
// release or a disable resets everything through Recentre.
CQ_REGISTER_COMPONENT(VirtualJoystick)

void VirtualJoystick::Follow(glm::vec2 screenPoint) {
    RectTransform* area = background.Get();
    if (area == nullptr)
        area = RectOf(*gameObject);
    if (area == nullptr)
        return;
    UiRect rect = area->Rect();
    glm::vec2 radius = rect.Size() * 0.5f;
    // An empty rectangle would divide by zero below; the last direction is kept.
    if (radius.x <= 0 || radius.y <= 0)
        return;
    // Measured in radii per axis: on a 200 by 100 background, a finger 150 right of centre gives
    // (1.5, 0), clamped to (1, 0).
    glm::vec2 offset = (area->ScreenToLocal(screenPoint) - rect.Center()) / radius;
    float length = glm::length(offset);
    if (length > 1)
        offset /= length;
    _direction = length < deadZone ? glm::vec2(0) : offset;
    if (RectTransform* knob = handle.Get())
        knob->SetAnchoredPosition(_direction * radius * handleRange);
}

void VirtualJoystick::Recentre() {
    _direction = glm::vec2(0);
    // Negative means no pointer holds the stick, as IsHeld reads it.
    _pointer = -1;
    if (RectTransform* knob = handle.Get())
        knob->SetAnchoredPosition(glm::vec2(0));
}

void VirtualJoystick::OnDisable() {
    Recentre();
}

void VirtualJoystick::OnPointerDown(const PointerEventData& event) {
    _pointer = event.pointerId;
    Follow(event.position);
}

void VirtualJoystick::OnInitializePotentialDrag(PointerEventData& event) {
    event.useDragThreshold = false;
}

void VirtualJoystick::OnDrag(const PointerEventData& event) {
    if (event.pointerId == _pointer)
        Follow(event.position);
}

void VirtualJoystick::OnPointerUp(const PointerEventData& event) {
    if (event.pointerId == _pointer)
        Recentre();
}

}  // namespace engine
