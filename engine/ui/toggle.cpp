// Toggle: flips on click and shows its check mark graphic.
#include "engine/ui/toggle.h"

#include "engine/ui/graphic.h"

namespace engine {

// Copies _isOn to the check graphic's enabled state on waking and on each change. A click passes
// through SetIsOn, which updates the graphic before raising onValueChanged, so listeners find both
// already switched.
CQ_REGISTER_COMPONENT(Toggle)

void Toggle::Awake() {
    Selectable::Awake();
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (Graphic* check = graphic.Get())
        check->SetEnabled(_isOn);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    _isOn = value;
    ShowGraphic();
}

void Toggle::SetIsOn(bool value) {
    if (value == _isOn)
        return;
    SetIsOnWithoutNotify(value);
    onValueChanged.Invoke(_isOn);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable())
        SetIsOn(!_isOn);
}

}  // namespace engine
