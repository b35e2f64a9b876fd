// What the event system tells the objects under a pointer. A component takes part by
// deriving from the handler interfaces it needs; the event system looks for them from the
// object hit (a UI graphic, or a world object found by the world picker) up through its
// parents, and calls every enabled component of the first object that has one.
//
//   class RopeEnd : public engine::Behaviour, public engine::IPointerDownHandler {
//       void OnPointerDown(const engine::PointerEventData& e) override { drag->SetEnabled(true); }
//   };
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/game_object.h"

namespace engine {

// A hit in the 3D world under a pointer.
struct WorldPointerHit {
    GameObject* object = nullptr;
    glm::vec3 point{0};
    float distance = 0;
};

struct PointerEventData {
    int pointerId = -1;
    glm::vec2 position{0};       // screen pixels, origin bottom-left
    glm::vec2 pressPosition{0};  // where it went down
    glm::vec2 delta{0};          // movement since the last frame
    bool dragging = false;
    bool useDragThreshold = true;  // a potential-drag handler may start drags at once
    bool overWorld = false;        // the press hit a world object, not the UI
    WorldPointerHit worldHit;      // when overWorld
    Ref<GameObject> pressed;       // object whose handlers got the down
};

class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& event) = 0;
};
class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& event) = 0;
};
// Down and up on the same object without a drag in between.
class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& event) = 0;
};
// Right after the down, before any movement: the place to stop a scroll view's glide.
class IInitializePotentialDragHandler {
  public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& event) = 0;
};
class IBeginDragHandler {
  public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& event) = 0;
};
class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& event) = 0;
};
class IEndDragHandler {
  public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& event) = 0;
};

}  // namespace engine
