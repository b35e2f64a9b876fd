// Selectable: interactable state and colour-tint transitions.
#include "engine/ui/selectable.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace engine {

// Tracks whether a control is usable and pressed, and tints its graphic to match. Pointer handlers
// record just the press; StateColor derives the colour from that and from interactability, and
// Update fades the tint towards it, so a change in a parent group shows without any notification.
bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && GroupStateOf(*gameObject).interactable;
}

glm::vec4 Selectable::StateColor() const {
    if (!IsInteractable())
        return colors.disabledColor;
    return _pressed ? colors.pressedColor : colors.normalColor;
}

void Selectable::Awake() {
    if (!targetGraphic)
        targetGraphic = gameObject->GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    // OnDisable leaves the graphic in the disabled colour, which a fade would start from.
    SnapTint();  // shown in its state at once, not faded in from disabled
}

void Selectable::SnapTint() {
    if (Graphic* graphic = targetGraphic.Get(); graphic && transition == Transition::ColorTint)
        graphic->tint = StateColor();
}

void Selectable::OnDisable() {
    _pressed = false;
    _pressPointer = -1;
    if (Graphic* graphic = targetGraphic.Get(); graphic && transition == Transition::ColorTint)
        graphic->tint = colors.disabledColor;
}

void Selectable::Update() {
    Graphic* graphic = targetGraphic.Get();
    if (graphic == nullptr || transition != Transition::ColorTint)
        return;
    glm::vec4 target = StateColor();
    if (graphic->tint == target)
        return;
    float dt = GetEngine().time.unscaledDeltaTime;
    float step = colors.fadeDuration > 0 ? std::min(1.0f, dt / colors.fadeDuration) : 1.0f;
    // Covers a share of the remaining difference, so the fade slows as it nears: with step 0.2,
    // 0.8 is left after one frame and 0.64 after two.
    glm::vec4 next = graphic->tint + (target - graphic->tint) * step;
    // Land exactly once close, so the comparison above settles.
    if (glm::all(glm::lessThan(glm::abs(next - target), glm::vec4(1e-3f))))
        next = target;
    graphic->tint = next;
}

void Selectable::OnPointerDown(const PointerEventData& event) {
    if (!IsInteractable())
        return;
    _pressed = true;
    _pressPointer = event.pointerId;
}

void Selectable::OnPointerUp(const PointerEventData& event) {
    // Not gated on IsInteractable, so a control disabled mid-press still releases. Other pointers
    // are ignored while one is recorded.
    if (event.pointerId == _pressPointer || _pressPointer < 0) {
        _pressed = false;
        _pressPointer = -1;
    }
}

}  // namespace engine
