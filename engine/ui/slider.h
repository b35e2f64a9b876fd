// Slider: a value between minValue and maxValue (0..1 by default), always clamped, shown
// by a fill rectangle and a handle and set by pressing or dragging along it. With
// moveOnPress off a press leaves the value where it is and a drag moves it by the finger's
// travel, as a knob taken hold of (a lever that a tap does something else to).
#pragma once

#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace engine {

class RectTransform;

enum class SliderDirection : uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

template <>
struct EnumNames<SliderDirection> {
    static constexpr std::pair<SliderDirection, const char*> values[] = {
        {SliderDirection::LeftToRight, "LeftToRight"},
        {SliderDirection::RightToLeft, "RightToLeft"},
        {SliderDirection::BottomToTop, "BottomToTop"},
        {SliderDirection::TopToBottom, "TopToBottom"}};
};

class Slider final : public Selectable,
                     public IDragHandler,
                     public IInitializePotentialDragHandler {
  public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    bool moveOnPress = true;
    Ref<RectTransform> fillRect;    // stretched from the start to the value
    Ref<RectTransform> handleRect;  // placed at the value
    Event<float> onValueChanged;

    float Value() const { return _value; }
    void SetValue(float value);  // clamped; raises onValueChanged when it changes
    void SetValueWithoutNotify(float value);
    float NormalizedValue() const;
    void SetNormalizedValue(float value);

    void Awake() override;
    void OnPointerDown(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;
    void OnInitializePotentialDrag(PointerEventData& event) override;

    static void Reflect(Reflector<Slider>& r) {
        r.Inherit<Selectable>()
            .Field("minValue", &Slider::minValue)
            .Field("maxValue", &Slider::maxValue)
            .Field("wholeNumbers", &Slider::wholeNumbers)
            .Field("direction", &Slider::direction)
            .Field("moveOnPress", &Slider::moveOnPress)
            .Field("value", &Slider::_value)
            .Field("fillRect", &Slider::fillRect)
            .Field("handleRect", &Slider::handleRect)
            .Field("onValueChanged", &Slider::onValueChanged)
            .Method("SetValue", &Slider::SetValue);
    }

  private:
    float Clamp(float value) const;
    void UpdateVisuals();
    // Where SCREENPOINT lies along the track, 0 at the start and 1 at the end (false when
    // there is no track to measure along).
    bool PointerPosition(glm::vec2 screenPoint, float* t) const;
    void SetFromPointer(glm::vec2 screenPoint);

    float _value = 0;
    float _grabOffset = 0;  // pointer position less the value's, from the press
};

}  // namespace engine
