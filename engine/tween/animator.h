// Animator: the on/off switch of an object's authored animation. While the component is
// switched on (and its object active) it plays the TweenAnimations with id `animation` on
// its object; switched off it holds them where they are, and on again they go on from
// there. Game code only flips the switch ("switch off the nearest animator"):
//
//   if (auto* animator = gameObject->GetComponentInParent<engine::Animator>())
//       animator->SetEnabled(false);
//
// The animations it drives do not play by themselves (their autoPlay is switched off when
// the animator wakes), so an animator authored off keeps them still from the first frame.
//
// Scene data: {"type": "Animator", "animation": "Hammer"} beside
//             {"type": "TweenAnimation", "id": "Hammer", "animationType": "LocalRotate", ...}
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"

namespace engine {

class TweenAnimation;

class Animator : public Behaviour {
  public:
    std::string animation;  // the id of the TweenAnimations it plays

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Some animation of it is moving now.
    bool IsPlaying() const;

    static void Reflect(Reflector<Animator>& r);
    static void Validate(const Animator& animator, FieldProblems& problems);

  private:
    template <class Action>
    int EachAnimation(Action&& action) const;
    bool _reported = false;  // the missing animation was logged
};

}  // namespace engine
