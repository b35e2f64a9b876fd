// NormalPlayOnly: keeps its object out of the garage's welcome. The object shows only in
// normal play (classic mission number 2 and above); before that the first truck is being
// taken and cleaned, and there is nothing to upgrade yet. The garage scene is loaded afresh
// after every level, so checking when the object is switched on is enough.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"

namespace game {

class NormalPlayOnly : public engine::Behaviour {
  public:
    static constexpr int kFirstNormalPlayMission = 2;

    void OnEnable() override;

    static void Reflect(engine::Reflector<NormalPlayOnly>&) {}
};

}  // namespace game
