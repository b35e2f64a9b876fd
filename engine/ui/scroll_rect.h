// ScrollRect: a scroll view. Dragging moves its content inside the viewport; released, the
// content glides on (inertia, slowing by decelerationRate per second) and is kept inside
// the viewport: Clamped stops it at the edge, Elastic lets it stretch past the edge and
// springs it back. Vertical by default. The normalised position runs 0 (bottom) to 1 (top);
// SnapTo brings an item to the top of the viewport, at once or over a duration.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/reflection.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class RectTransform;

enum class MovementType : uint8_t { Unrestricted, Elastic, Clamped };

template <>
struct EnumNames<MovementType> {
    static constexpr std::pair<MovementType, const char*> values[] = {
        {MovementType::Unrestricted, "Unrestricted"},
        {MovementType::Elastic, "Elastic"},
        {MovementType::Clamped, "Clamped"}};
};

class ScrollRect final : public Behaviour,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler {
  public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // default: this object's rectangle
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds the spring-back takes, roughly
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    Event<> onValueChanged;

    glm::vec2 velocity{0};  // canvas units per second

    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);
    float HorizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);
    // Brings TARGET's top edge to the viewport's top (clamped to the content's range).
    void SnapTo(RectTransform* target, float duration);
    void StopMovement();
    bool IsDragging() const { return _dragging; }

    void LateUpdate() override;
    void OnDisable() override;
    void OnInitializePotentialDrag(PointerEventData& event) override;
    void OnBeginDrag(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;
    void OnEndDrag(const PointerEventData& event) override;

    static void Reflect(Reflector<ScrollRect>& r) {
        r.Field("content", &ScrollRect::content)
            .Field("viewport", &ScrollRect::viewport)
            .Field("horizontal", &ScrollRect::horizontal)
            .Field("vertical", &ScrollRect::vertical)
            .Field("movementType", &ScrollRect::movementType)
            .Field("elasticity", &ScrollRect::elasticity)
            .Field("inertia", &ScrollRect::inertia)
            .Field("decelerationRate", &ScrollRect::decelerationRate)
            .Field("onValueChanged", &ScrollRect::onValueChanged)
            .Method("StopMovement", &ScrollRect::StopMovement);
    }

  private:
    RectTransform* View() const;
    // Content and view rectangles in the view's local units.
    bool Bounds(UiRect* view, UiRect* contentBounds) const;
    // How far the content, moved by DELTA, must go back to sit inside the view.
    glm::vec2 CalculateOffset(glm::vec2 delta) const;
    glm::vec2 PointerInView(glm::vec2 screen) const;
    void SetContentPosition(glm::vec2 position);
    void SetNormalized(int axis, float value);
    float Normalized(int axis) const;

    bool _dragging = false;
    glm::vec2 _pointerStart{0};
    glm::vec2 _contentStart{0};
    glm::vec2 _previousPosition{0};
    bool _hasPrevious = false;
    // A snap in progress.
    bool _snapping = false;
    glm::vec2 _snapFrom{0}, _snapTo{0};
    float _snapTime = 0, _snapDuration = 0;
};

}  // namespace engine
