// Slider: clamping, the pointer-to-value mapping and the fill and handle placement.
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_transform.h"

namespace engine {

// Holds one clamped value, _value, and mirrors it in the anchors of the fill and the handle.
// Pointer input goes from a screen point to a place along the track in PointerPosition, loses the
// grab offset in SetFromPointer, then passes through SetNormalizedValue and SetValue to Clamp and
// UpdateVisuals. Drags subtract the offset that the press before them stored.
CQ_REGISTER_COMPONENT(Slider)

float Slider::Clamp(float value) const {
    // Ordering the bounds allows minValue above maxValue, which std::clamp must not be given.
    float low = std::min(minValue, maxValue), high = std::max(minValue, maxValue);
    // NaN fails every ordered comparison, so std::clamp would let it through.
    if (value != value)  // NaN
        value = low;
    value = std::clamp(value, low, high);
    return wholeNumbers ? std::round(value) : value;
}

void Slider::Awake() {
    Selectable::Awake();
    // Reflection binds "value" straight to _value, so a value written that way is clamped here,
    // without an event.
    _value = Clamp(_value);
    UpdateVisuals();
}

void Slider::SetValueWithoutNotify(float value) {
    _value = Clamp(value);
    UpdateVisuals();
}

void Slider::SetValue(float value) {
    float before = _value;
    SetValueWithoutNotify(value);
    // Compared after clamping: with a maximum of 1, setting 5 while the value is already 1 raises
    // nothing.
    if (_value != before)
        onValueChanged.Invoke(_value);
}

float Slider::NormalizedValue() const {
    if (maxValue == minValue)
        return 0;
    // Works for swapped bounds too: from 10 to 0, the value 2.5 gives -7.5 / -10 = 0.75.
    return std::clamp((_value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float value) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(value, 0.0f, 1.0f));
}

void Slider::UpdateVisuals() {
    float t = NormalizedValue();
    bool vertical =
        direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    int axis = vertical ? 1 : 0;
    if (RectTransform* fill = fillRect.Get()) {
        glm::vec2 low(0), high(1);
        // A reversed fill grows from the far end: t = 0.25 spans 0.75 to 1.
        if (reversed)
            low[axis] = 1 - t;
        else
            high[axis] = t;
        fill->anchorMin = low;
        fill->anchorMax = high;
    }
    if (RectTransform* handle = handleRect.Get()) {
        glm::vec2 low(0), high(1);
        low[axis] = high[axis] = reversed ? 1 - t : t;
        handle->anchorMin = low;
        handle->anchorMax = high;
    }
}

bool Slider::PointerPosition(glm::vec2 screenPoint, float* t) const {
    // The track is the area the handle (or fill) moves in: its parent, else the slider.
    RectTransform* track = nullptr;
    if (RectTransform* handle = handleRect.Get())
        track = handle->ParentRect();
    if (track == nullptr)
        if (RectTransform* fill = fillRect.Get())
            track = fill->ParentRect();
    if (track == nullptr)
        track = RectOf(*gameObject);
    if (track == nullptr)
        return false;
    UiRect area = track->Rect();
    glm::vec2 local = track->ScreenToLocal(screenPoint);
    bool vertical =
        direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    float length = vertical ? area.height : area.width;
    if (length <= 0)
        return false;
    *t = vertical ? (local.y - area.y) / length : (local.x - area.x) / length;
    // Flipped to match NormalizedValue, and left unclamped beyond the track's ends, because the
    // grab offset still has to come off before SetNormalizedValue clamps.
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom)
        *t = 1 - *t;
    return true;
}

void Slider::SetFromPointer(glm::vec2 screenPoint) {
    if (float t = 0; PointerPosition(screenPoint, &t))
        SetNormalizedValue(t - _grabOffset);
}

void Slider::OnPointerDown(const PointerEventData& event) {
    Selectable::OnPointerDown(event);
    if (!IsInteractable())
        return;
    _grabOffset = 0;
    if (moveOnPress) {
        SetFromPointer(event.position);
    } else if (float t = 0; PointerPosition(event.position, &t)) {
        // Pressing at 0.6 with the value at 0.5 stores 0.1, so a drag to 0.8 sets 0.7.
        _grabOffset = t - NormalizedValue();
    }
}

void Slider::OnInitializePotentialDrag(PointerEventData& event) {
    event.useDragThreshold = false;  // the handle follows the finger from the first pixel
}

void Slider::OnDrag(const PointerEventData& event) {
    if (IsInteractable())
        SetFromPointer(event.position);
}

}  // namespace engine
