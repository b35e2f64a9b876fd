// Selectable: the base of widgets a pointer presses (buttons, toggles, sliders). It is
// interactable when its own switch and every canvas group above allow it; its target
// graphic fades between the state colours (normal, pressed, disabled) in real time, so
// a paused game still shows presses.
#pragma once

#include <glm/vec4.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"

namespace engine {

class Graphic;

struct ColorBlock {
    glm::vec4 normalColor{1, 1, 1, 1};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float fadeDuration = 0.1f;  // seconds

    static void Reflect(Reflector<ColorBlock>& r) {
        r.Field("normalColor", &ColorBlock::normalColor)
            .Field("pressedColor", &ColorBlock::pressedColor)
            .Field("disabledColor", &ColorBlock::disabledColor)
            .Field("fadeDuration", &ColorBlock::fadeDuration);
    }
};

enum class Transition : uint8_t { None, ColorTint };

template <>
struct EnumNames<Transition> {
    static constexpr std::pair<Transition, const char*> values[] = {
        {Transition::None, "None"}, {Transition::ColorTint, "ColorTint"}};
};

class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
  public:
    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;  // default: the graphic on this object

    // Interactable here and allowed by the canvas groups above, and enabled.
    bool IsInteractable() const;
    bool IsPressed() const { return _pressed; }
    // The tint the target graphic is fading to.
    glm::vec4 StateColor() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;

    static void Reflect(Reflector<Selectable>& r) {
        r.Field("interactable", &Selectable::interactable)
            .Field("transition", &Selectable::transition)
            .Field("colors", &Selectable::colors)
            .Field("targetGraphic", &Selectable::targetGraphic);
    }

  protected:
    // Skips the fade (after a jump such as enabling).
    void SnapTint();

  private:
    bool _pressed = false;
    int _pressPointer = -1;
};

}  // namespace engine
