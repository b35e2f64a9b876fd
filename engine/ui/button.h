// Button: raises onClick when tapped (pressed and released over it) while interactable.
#pragma once

#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace engine {

class Button final : public Selectable, public IPointerClickHandler {
  public:
    Event<> onClick;

    void OnPointerClick(const PointerEventData& event) override;
    // Clicks it from code (keyboard shortcuts, the autoplay bot), if interactable.
    void Press();

    static void Reflect(Reflector<Button>& r) {
        r.Inherit<Selectable>().Field("onClick", &Button::onClick).Method("Press", &Button::Press);
    }
};

}  // namespace engine
