// LevelLoader: a kept-alive hook object with room for level start and completion work.
// Only the first one survives; a later copy (the main scene loaded again) removes itself.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"

namespace game {

class LevelLoader : public engine::Behaviour {
  public:
    static inline engine::Ref<LevelLoader> instance;

    void Awake() override;
    // Hooks with nothing to do yet.
    void StartLevel() {}
    void CompleteLevel() {}

    static void Reflect(engine::Reflector<LevelLoader>& r) {
        r.Method("StartLevel", &LevelLoader::StartLevel)
            .Method("CompleteLevel", &LevelLoader::CompleteLevel);
    }
};

}  // namespace game
