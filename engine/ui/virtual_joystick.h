// VirtualJoystick: an on-screen stick. Pressing or dragging inside its background moves
// the handle with the finger (up to the background's radius times handleRange) and gives
// a direction with each axis in [-1, 1] and length at most 1; releasing recentres it.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"
#include "engine/ui/pointer_events.h"

namespace engine {

class RectTransform;

class VirtualJoystick final : public Behaviour,
                              public IPointerDownHandler,
                              public IPointerUpHandler,
                              public IDragHandler,
                              public IInitializePotentialDragHandler {
  public:
    Ref<RectTransform> background;  // default: this object's rectangle
    Ref<RectTransform> handle;      // anchored at the background's centre
    float handleRange = 1;          // handle travel in background radii
    float deadZone = 0;             // directions shorter than this read as zero

    glm::vec2 Direction() const { return _direction; }
    float Horizontal() const { return _direction.x; }
    float Vertical() const { return _direction.y; }
    bool IsHeld() const { return _pointer >= 0; }

    void OnDisable() override;
    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;
    void OnInitializePotentialDrag(PointerEventData& event) override;

    static void Reflect(Reflector<VirtualJoystick>& r) {
        r.Field("background", &VirtualJoystick::background)
            .Field("handle", &VirtualJoystick::handle)
            .Field("handleRange", &VirtualJoystick::handleRange)
            .Field("deadZone", &VirtualJoystick::deadZone);
    }

  private:
    void Follow(glm::vec2 screenPoint);
    void Recentre();

    glm::vec2 _direction{0};
    int _pointer = -1;
};

}  // namespace engine
