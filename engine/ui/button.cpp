// Button: click to onClick.
#include "engine/ui/button.h"

namespace engine {

CQ_REGISTER_COMPONENT(Button)

void Button::OnPointerClick(const PointerEventData&) {
    Press();
}

void Button::Press() {
    if (IsInteractable())
        onClick.Invoke();
}

}  // namespace engine
