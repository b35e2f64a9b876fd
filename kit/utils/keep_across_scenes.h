// KeepAcrossScenes: keeps its object (its root, for a child) alive across scene loads from
// the moment it wakes. The kit's managers carry it, so the copy the splash starts with
// lives on into the main scene and the whole run; a later copy meets the first through the
// Singleton rule and goes away.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"

namespace Game::Scripts::Utils {

class KeepAcrossScenes : public engine::Behaviour {
  public:
    void Awake() override;

    static void Reflect(engine::Reflector<KeepAcrossScenes>&) {}
};

}  // namespace Game::Scripts::Utils
