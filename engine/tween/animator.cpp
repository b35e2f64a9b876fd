// Animator: plays its object's authored animation while switched on, holds it while off.
#include "engine/tween/animator.h"

#include <vector>

#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_of.h"
#include "engine/tween/tween_animation.h"

namespace engine {

// Switches the tween animations on its own object whose id equals the animation field. Awake,
// OnEnable, OnDisable and IsPlaying all go through EachAnimation: the first takes away autoPlay,
// the next two play and pause, and the last asks for state.
CQ_REGISTER_COMPONENT(Animator)

void Animator::Reflect(Reflector<Animator>& r) {
    r.Field("animation", &Animator::animation).Check(&Animator::Validate);
}

void Animator::Validate(const Animator& animator, FieldProblems& problems) {
    if (animator.animation.empty()) {
        problems.Add("animation",
                     "no animation named: give the id of a TweenAnimation on this object");
    }
}

template <class Action>
int Animator::EachAnimation(Action&& action) const {
    // The components are looked up again on each call, so no pointers are kept that could go
    // stale. Several animations may share the id; the action runs on each, and the count tells
    // Awake when none matched.
    std::vector<TweenAnimation*> all;
    gameObject->GetComponents(all);
    int count = 0;
    for (TweenAnimation* candidate : all) {
        if (candidate->id == animation) {
            action(*candidate);
            ++count;
        }
    }
    return count;
}

void Animator::Awake() {
    const int count = EachAnimation([](TweenAnimation& driven) { driven.autoPlay = false; });
    if (count == 0 && !_reported) {
        _reported = true;
        Debug::LogError(Format(
            "Animator on '{0}': the object has no TweenAnimation with id \"{1}\"; add one or "
            "correct the id (nothing plays)",
            gameObject->Path(), animation));
    }
}

void Animator::OnEnable() {
    EachAnimation([](TweenAnimation& driven) { driven.Play(); });
}

void Animator::OnDisable() {
    EachAnimation([](TweenAnimation& driven) { driven.Pause(); });
}

bool Animator::IsPlaying() const {
    bool playing = false;
    // EachAnimation has no early exit, so the answer is gathered over all matches; with no match
    // it stays false.
    EachAnimation([&](TweenAnimation& driven) { playing = playing || driven.IsPlaying(); });
    return playing;
}

}  // namespace engine
