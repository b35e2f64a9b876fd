// StartSceneLoader: a bare start scene's loader. On its first frame it keeps itself alive
// across loads, switches the crash reporter's exception capture off at quit, and loads the
// next scene in build order in place of the start scene. No bar, no analytics.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"

namespace game {

class StartSceneLoader : public engine::Behaviour {
  public:
    void Start() override;

    static void Reflect(engine::Reflector<StartSceneLoader>&) {}
};

}  // namespace game
