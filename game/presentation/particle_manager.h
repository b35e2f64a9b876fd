// ParticleManager: the level's named particle effects. Game code spawns one by name at a
// point for a time ("HitCar" for 2 s); each spawn is its own copy of the effect's template,
// removed when its time is up. A name with no effect spawns nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/reflection.h"
#include "engine/render/material_ref.h"

namespace game {

struct ParticleContainer {
    std::string name;
    engine::Ref<engine::GameObject> particle;  // the effect's template, kept switched off

    static void Reflect(engine::Reflector<ParticleContainer>& r) {
        r.Field("name", &ParticleContainer::name).Field("particle", &ParticleContainer::particle);
    }
};

class ParticleManager : public engine::Behaviour {
  public:
    static inline engine::Ref<ParticleManager> Instance;

    std::vector<ParticleContainer> particleContainer;

    void Awake() override;
    void OnDestroy() override;

    // The spawned effect, or nullptr when NAME names no effect.
    engine::GameObject* SpawnParticle(std::string_view name, glm::vec3 pos, float destroyDelay);
    // The same, with every particle system of the effect drawn with MATERIAL.
    engine::GameObject* SpawnParticle(std::string_view name, glm::vec3 pos,
                                      const engine::MaterialRef& material, float destroyDelay);

    static void Reflect(engine::Reflector<ParticleManager>& r);
    static void Validate(const ParticleManager& manager, engine::FieldProblems& problems);
};

}  // namespace game
