// Button: click to onClick.
#include "engine/ui/button.h"

namespace engine {

CQ_REGISTER_COMPONENT(Button)

void Button::Awake() {
    Selectable::Awake();
    CheckAuthoredCalls(onClick.calls, *this, "onClick");
}

void Button::OnPointerClick(const PointerEventData&) {
    Press();
}

void Button::Press() {
    if (IsInteractable())
        onClick.Invoke(*this);
}

}  // namespace engine
