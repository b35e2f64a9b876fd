// FeedbackCanvasScript: short texts at a point of the 3D world, on a screen canvas. Each call
// clones a template under the canvas, places it where the main camera sees the point and
// removes it a second later, whatever animation the template plays meanwhile.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"

namespace game {

class FeedbackCanvasScript : public engine::Behaviour {
  public:
    static constexpr float kTextLifetime = 1;  // seconds

    static inline engine::Ref<FeedbackCanvasScript> instance;

    engine::Ref<engine::GameObject> nearMissText;  // template of the near-miss text
    engine::Ref<engine::GameObject> cashPlusText;  // template of the cash text, with a Text

    void Awake() override;
    void OnDestroy() override;

    // A "+AMOUNT" text at SPAWNPOS; the clone, or nullptr when none could be placed.
    engine::GameObject* GenereteCashPlusText(glm::vec3 spawnPos, int amountToAdd);
    engine::GameObject* GenereteNearMiss(glm::vec3 spawnPos);

    static void Reflect(engine::Reflector<FeedbackCanvasScript>& r);
    static void ValidateLinks(const FeedbackCanvasScript& script, engine::FieldProblems& problems);

  private:
    engine::GameObject* Spawn(engine::GameObject* original, const char* field, glm::vec3 at);
};

}  // namespace game
