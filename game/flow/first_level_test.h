// FirstLevelTest: on a level's first frame, a player who has completed a mission before
// ("firstTimeOpen" above 0) finds the cargo waiting where the crane picks it up; a first
// player's cargo stays where the scene put it, for the first-level path to take.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"
#include "engine/core/transform.h"

namespace game {

class FirstLevelTest : public engine::Behaviour {
  public:
    engine::Ref<engine::Transform> pickableObject;
    engine::Ref<engine::Transform> pickableObjectLocation;

    void Start() override;

    static void Reflect(engine::Reflector<FirstLevelTest>& r) {
        r.Field("pickableObject", &FirstLevelTest::pickableObject)
            .Field("pickableObjectLocation", &FirstLevelTest::pickableObjectLocation);
    }
};

}  // namespace game
