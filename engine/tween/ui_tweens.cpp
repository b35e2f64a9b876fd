// UI tweens: getter/setter tweens on UI components.
#include "engine/tween/ui_tweens.h"

#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// The component as a tween owner; a null one makes Tween::To refuse with its message.
template <class T>
TweenTarget Owner(T* component) {
    // The upcast lets every component type share one conversion, and a null pointer stays null
    // through it.
    return TweenTarget(static_cast<Component*>(component));
}

}  // namespace

// The lambdas outlive this call, so they capture a Ref by value rather than the raw pointer.
// Passing the component as owner ties the tween to it: the runner retires a tween whose target no
// longer resolves before stepping it.
TweenHandle UiTween::AnchorPos(RectTransform* target, glm::vec2 end, float duration) {
    Ref<RectTransform> ref(target);
    return Tween::To(
        Owner(target), std::function<glm::vec2()>([ref] { return ref->AnchoredPosition(); }),
        std::function<void(glm::vec2)>([ref](glm::vec2 v) { ref->SetAnchoredPosition(v); }), end,
        duration);
}

// The setter can receive amounts beyond the end value when the ease overshoots, since the runner
// doesn't clamp.
TweenHandle UiTween::Fill(Image* target, float end, float duration) {
    Ref<Image> ref(target);
    return Tween::To(Owner(target), std::function<float()>([ref] { return ref->FillAmount(); }),
                     std::function<void(float)>([ref](float v) { ref->SetFillAmount(v); }), end,
                     duration);
}

TweenHandle UiTween::Fade(CanvasGroup* target, float end, float duration) {
    Ref<CanvasGroup> ref(target);
    return Tween::To(Owner(target), std::function<float()>([ref] { return ref->alpha; }),
                     std::function<void(float)>([ref](float v) { ref->alpha = v; }), end, duration);
}

// Writes alpha alone, so the other channels can change while it runs.
TweenHandle UiTween::Fade(Graphic* target, float end, float duration) {
    Ref<Graphic> ref(target);
    return Tween::To(Owner(target), std::function<float()>([ref] { return ref->color.a; }),
                     std::function<void(float)>([ref](float v) { ref->color.a = v; }), end,
                     duration);
}

// Writes all four channels, alpha included. If a Fade runs on the same graphic, whichever the
// runner steps later in the pass decides the alpha.
TweenHandle UiTween::Color(Graphic* target, glm::vec4 end, float duration) {
    Ref<Graphic> ref(target);
    return Tween::To(Owner(target), std::function<glm::vec4()>([ref] { return ref->color; }),
                     std::function<void(glm::vec4)>([ref](glm::vec4 v) { ref->color = v; }), end,
                     duration);
}

}  // namespace engine
