// Button: raises onClick when tapped (pressed and released over it) while interactable.
#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Button final : public Selectable, public IPointerClickHandler {
  public:
    UiEvent<> onClick;

    void OnPointerClick(const PointerEventData& event) override;
    // Clicks it from code (keyboard shortcuts, the autoplay bot), if interactable.
    void Press();
    void Awake() override;

    static void Reflect(Reflector<Button>& r) {
        r.Inherit<Selectable>().Field("onClick", &Button::onClick).Method("Press", &Button::Press);
    }
};

}  // namespace engine
