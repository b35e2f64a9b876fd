// MRECPlacement: where a medium-rectangle advert would go (position, set in scene data).
// Switching it on or off does nothing in this game.
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"

namespace Game::Scripts::Ads {

class MRECPlacement : public engine::Behaviour {
  public:
    std::string position;

    void OnEnable() override {}
    void OnDisable() override {}

    static void Reflect(engine::Reflector<MRECPlacement>& r) {
        r.Field("position", &MRECPlacement::position);
    }
};

}  // namespace Game::Scripts::Ads
