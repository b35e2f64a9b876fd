// ScrollRect: drag, inertia, elastic or clamped bounds, normalised position and snapping.
// Runs on unscaled time: a paused game still scrolls its menus.
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// Moves a content rectangle within a view by writing its anchored position. Drag handlers place it
// from the pointer, while LateUpdate runs a snap, a glide or a spring-back and, during a drag,
// estimates the velocity that carries on after release. Bounds measures both rectangles in the
// view's local space, and CalculateOffset turns that into the correction which drags, snaps and
// released motion all share. A snap takes over LateUpdate until it ends, and starting a drag
// cancels it.
CQ_REGISTER_COMPONENT(ScrollRect)

namespace {

// Gives the part of an overstretch that stays visible: nearly 0.55 of it at first, then ever less,
// approaching but not reaching viewSize. With 100 units over in a 400 unit view, 1 - 1/1.1375 is
// about 0.121, so about 48 units show. The sign follows the input.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0)
        return 0;
    return (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards TARGET (the classic smooth-damp step).
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    // Keeps the division below finite when elasticity is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // Never overshoot.
    if ((target - current > 0) == (result > target)) {
        // The step has passed the target, so it lands there and drops its speed; otherwise the
        // leftover speed would carry it out the other side next frame.
        result = target;
        speed = 0;
    }
    return result;
}

}  // namespace

// May return null when no viewport is set and RectOf finds no rectangle, so callers check the
// result.
RectTransform* ScrollRect::View() const {
    if (RectTransform* view = viewport.Get())
        return view;
    return RectOf(*gameObject);
}

bool ScrollRect::Bounds(UiRect* view, UiRect* contentBounds) const {
    RectTransform* viewRect = View();
    RectTransform* contentRect = content.Get();
    if (viewRect == nullptr || contentRect == nullptr)
        return false;
    *view = viewRect->Rect();
    glm::vec3 corners[4];
    contentRect->GetWorldCorners(corners);
    glm::vec2 low(1e30f), high(-1e30f);
    // Taking the extremes of all four corners gives an axis-aligned box in view space even if the
    // content is scaled or rotated relative to the view.
    for (const glm::vec3& corner : corners) {
        glm::vec3 local = viewRect->transform->InverseTransformPoint(corner);
        low = glm::min(low, glm::vec2(local));
        high = glm::max(high, glm::vec2(local));
    }
    // Content smaller than the view counts as view-sized, placed by its pivot.
    glm::vec2 size = high - low;
    glm::vec2 center = (low + high) * 0.5f;
    for (int axis = 0; axis < 2; ++axis) {
        float excess = view->Size()[axis] - size[axis];
        if (excess > 0) {
            // Growing the box about the pivot keeps the pivot's edge in place. For a view of 0 to
            // 100 and content of 60 to 100 with pivot y 1, the excess is 60, the centre moves from
            // 80 to 50 and the box becomes 0 to 100, so no correction is asked for.
            center[axis] -= excess * (contentRect->pivot[axis] - 0.5f);
            size[axis] = view->Size()[axis];
        }
    }
    *contentBounds = {center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y};
    return true;
}

glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
    glm::vec2 offset(0);
    if (movementType == MovementType::Unrestricted)
        return offset;
    UiRect view, bounds;
    if (!Bounds(&view, &bounds))
        return offset;
    const bool enabled[2] = {horizontal, vertical};
    // Each enabled axis gets the shift that closes a gap between content and view, or zero if
    // there is none. With a view of 0 to 100 and content at 50 to 350 vertically, the top is
    // covered but the bottom gapes by 50, so the offset is -50.
    for (int axis = 0; axis < 2; ++axis) {
        if (!enabled[axis])
            continue;
        float low = bounds.Min()[axis] + delta[axis];
        float high = bounds.Max()[axis] + delta[axis];
        if (axis == 0) {  // left edge first
            if (low > view.Min()[axis])
                offset[axis] = view.Min()[axis] - low;
            else if (high < view.Max()[axis])
                offset[axis] = view.Max()[axis] - high;
        } else {  // top edge first: a short list sits at the top
            if (high < view.Max()[axis])
                offset[axis] = view.Max()[axis] - high;
            else if (low > view.Min()[axis])
                offset[axis] = view.Min()[axis] - low;
        }
    }
    return offset;
}

glm::vec2 ScrollRect::PointerInView(glm::vec2 screen) const {
    RectTransform* view = View();
    return view != nullptr ? view->ScreenToLocal(screen) : screen;
}

// Axes that are switched off keep their current value, so callers can pass a full 2D position. The
// event fires only if something changed, after the new position is set.
void ScrollRect::SetContentPosition(glm::vec2 position) {
    RectTransform* contentRect = content.Get();
    if (contentRect == nullptr)
        return;
    glm::vec2 current = contentRect->AnchoredPosition();
    if (!horizontal)
        position.x = current.x;
    if (!vertical)
        position.y = current.y;
    if (position != current) {
        contentRect->SetAnchoredPosition(position);
        onValueChanged.Invoke();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    // Stops gliding content before any drag starts; a running snap goes on until OnBeginDrag.
    velocity = glm::vec2(0);
}

void ScrollRect::OnBeginDrag(const PointerEventData& event) {
    RectTransform* contentRect = content.Get();
    if (contentRect == nullptr || !IsActiveAndEnabled())
        return;
    _dragging = true;
    _snapping = false;
    // From the press, so the content stays under the finger across the drag threshold.
    _pointerStart = PointerInView(event.pressPosition);
    _contentStart = contentRect->AnchoredPosition();
}

void ScrollRect::OnDrag(const PointerEventData& event) {
    RectTransform* contentRect = content.Get();
    if (!_dragging || contentRect == nullptr)
        return;
    // Measured from the start of the drag rather than added up per event, so bounds corrections
    // don't accumulate and the content meets the pointer again when it returns.
    glm::vec2 pointerDelta = PointerInView(event.position) - _pointerStart;
    glm::vec2 position = _contentStart + pointerDelta;
    // Bounds sees the content where it is now, so the wanted position is passed as a movement from
    // there.
    glm::vec2 offset = CalculateOffset(position - contentRect->AnchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        UiRect view, bounds;
        if (Bounds(&view, &bounds)) {
            // The offset has already brought the content back to the edge; this gives back a
            // damped part of the stretch. An offset of -100 in a 400 unit view leaves it about 48
            // past the edge.
            for (int axis = 0; axis < 2; ++axis)
                if (offset[axis] != 0)
                    position[axis] -= RubberDelta(offset[axis], view.Size()[axis]);
        }
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
    // Velocity is kept, so LateUpdate continues the motion from the drag's last estimate.
    _dragging = false;
}

void ScrollRect::OnDisable() {
    _dragging = false;
    _snapping = false;
    velocity = glm::vec2(0);
}

void ScrollRect::StopMovement() {
    velocity = glm::vec2(0);
    _snapping = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* contentRect = content.Get();
    if (contentRect == nullptr)
        return;
    float dt = GetEngine().time.unscaledDeltaTime;
    // A zero step would divide by zero in the velocity estimate below.
    if (dt <= 0)
        return;
    if (_snapping) {
        _snapTime += dt;
        float t = _snapDuration > 0 ? std::min(1.0f, _snapTime / _snapDuration) : 1.0f;
        SetContentPosition(_snapFrom + (_snapTo - _snapFrom) * t);
        if (t >= 1)
            _snapping = false;
        // Kept current during the snap so that a drag interrupting it doesn't read the snapped
        // distance as one frame's pointer speed.
        _previousPosition = contentRect->AnchoredPosition();
        _hasPrevious = true;
        return;
    }
    glm::vec2 offset = CalculateOffset(glm::vec2(0));
    if (!_dragging && (offset != glm::vec2(0) || velocity != glm::vec2(0))) {
        glm::vec2 position = contentRect->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            // The spring takes priority over inertia on a stretched axis and inherits its
            // velocity, so a fling past the edge slows and returns smoothly.
            if (movementType == MovementType::Elastic && offset[axis] != 0) {
                float speed = velocity[axis];
                position[axis] = SmoothDamp(position[axis], position[axis] + offset[axis], speed,
                                            elasticity, dt);
                if (std::abs(speed) < 1)
                    speed = 0;
                velocity[axis] = speed;
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of frame rate: 0.135 keeps
                // about 0.967 per frame at 60 frames a second, and 0.135 after a full second. The
                // clamp prevents growth.
                velocity[axis] *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
                if (std::abs(velocity[axis]) < 1)
                    velocity[axis] = 0;
                position[axis] += velocity[axis] * dt;
            } else {
                velocity[axis] = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            // Tests the position about to be set, so Clamped content never shows a frame beyond
            // the edge, and the blocked axis loses its speed.
            glm::vec2 back = CalculateOffset(position - contentRect->AnchoredPosition());
            position += back;
            for (int axis = 0; axis < 2; ++axis)
                if (back[axis] != 0)
                    velocity[axis] = 0;
        }
        SetContentPosition(position);
    }
    // Read back because SetContentPosition may have held a disabled axis in place.
    glm::vec2 now = contentRect->AnchoredPosition();
    if (_dragging && inertia && _hasPrevious) {
        glm::vec2 newVelocity = (now - _previousPosition) / dt;
        // Blends towards the newest speed to smooth out uneven pointer movement: a 0.02 second
        // frame takes 20 percent of it, and 0.1 seconds or more takes all.
        velocity = velocity + (newVelocity - velocity) * std::min(1.0f, dt * 10);
    }
    _previousPosition = now;
    _hasPrevious = true;
}

float ScrollRect::Normalized(int axis) const {
    UiRect view, bounds;
    if (!Bounds(&view, &bounds))
        return 0;
    float hidden = bounds.Size()[axis] - view.Size()[axis];
    // Nothing is hidden to scroll through, so the answer is just one end or the other, and the
    // division is avoided.
    if (hidden <= 0)
        return view.Min()[axis] > bounds.Min()[axis] ? 1.0f : 0.0f;
    return (view.Min()[axis] - bounds.Min()[axis]) / hidden;
}

void ScrollRect::SetNormalized(int axis, float value) {
    RectTransform* contentRect = content.Get();
    UiRect view, bounds;
    if (contentRect == nullptr || !Bounds(&view, &bounds))
        return;
    float hidden = bounds.Size()[axis] - view.Size()[axis];
    // Inverse of Normalized: with a view of 0 to 100 and content 300 high, hidden is 200, so value
    // 1 wants the content's bottom at -200 and its top level with the view's.
    float wantedMin = view.Min()[axis] - std::clamp(value, 0.0f, 1.0f) * hidden;
    glm::vec2 position = contentRect->AnchoredPosition();
    position[axis] += wantedMin - bounds.Min()[axis];
    // Written directly, so the horizontal and vertical switches don't apply and onValueChanged
    // isn't invoked here.
    contentRect->SetAnchoredPosition(position);
    velocity[axis] = 0;
}

float ScrollRect::VerticalNormalizedPosition() const {
    return Normalized(1);
}
void ScrollRect::SetVerticalNormalizedPosition(float value) {
    SetNormalized(1, value);
}
float ScrollRect::HorizontalNormalizedPosition() const {
    return Normalized(0);
}
void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    SetNormalized(0, value);
}

void ScrollRect::SnapTo(RectTransform* target, float duration) {
    RectTransform* contentRect = content.Get();
    RectTransform* view = View();
    if (target == nullptr || contentRect == nullptr || view == nullptr)
        return;
    glm::vec3 corners[4];
    target->GetWorldCorners(corners);
    float targetTop = view->transform->InverseTransformPoint(corners[1]).y;
    glm::vec2 delta(0, view->Rect().Max().y - targetTop);
    if (horizontal) {
        float targetLeft = view->transform->InverseTransformPoint(corners[0]).x;
        delta.x = view->Rect().x - targetLeft;
    }
    // The correction is worked out for the content as moved by delta, so their sum is the allowed
    // movement; for Unrestricted it is zero.
    delta += CalculateOffset(delta);  // never past the ends of the list
    velocity = glm::vec2(0);
    _snapFrom = contentRect->AnchoredPosition();
    _snapTo = _snapFrom + delta;
    _snapTime = 0;
    _snapDuration = std::max(0.0f, duration);
    // Without a duration the move happens within this call; otherwise LateUpdate interpolates
    // linearly from _snapFrom to _snapTo.
    if (_snapDuration == 0) {
        _snapping = false;
        SetContentPosition(_snapTo);
    } else {
        _snapping = true;
    }
}

}  // namespace engine
