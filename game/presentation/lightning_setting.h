// LightningSetting: a level's own sky, ambient light and fog, set on its first frame, and
// whether the level is played at night (the trucks then drive with their high beams on).
#pragma once

#include <glm/vec4.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"
#include "engine/render/material_ref.h"

namespace game {

class LightningSetting : public engine::Behaviour {
  public:
    engine::MaterialRef skybox;
    glm::vec4 sceneColor{0.6f, 0.65f, 0.72f, 1};
    glm::vec4 fogColor{0.78f, 0.84f, 0.88f, 1};
    bool nightTheme = false;

    void Start() override;

    // The night switch of the scene's lighting; a scene without one is played by day.
    static bool IsNight();

    static void Reflect(engine::Reflector<LightningSetting>& r) {
        r.Field("skybox", &LightningSetting::skybox)
            .Field("sceneColor", &LightningSetting::sceneColor)
            .Field("fogColor", &LightningSetting::fogColor)
            .Field("nightTheme", &LightningSetting::nightTheme);
    }
};

}  // namespace game
