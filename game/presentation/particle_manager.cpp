// Named particle effects spawned at a point for a limited time.
#include "game/presentation/particle_manager.h"

#include <unordered_set>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/type_of.h"
#include "engine/render/particle_system.h"
#include "game/data/game_run.h"

namespace game {

namespace {
// The constant exists for its initializer, which registers the hook while the program's statics
// are set up. Instance is static and outlives a single run, so the hook drops it before it could
// point into an old one.
const bool kResetHooked = GameRun::AddResetHook([] { ParticleManager::Instance = nullptr; });
}  // namespace

// The first manager that woke keeps the name; a later one (a second scene's) stays unused
// until the first is gone.
void ParticleManager::Awake() {
    if (!Instance)
        Instance = this;
}

// Only the manager that holds the name gives it up, so destroying an unused second manager leaves
// the first in place. No living manager is promoted afterwards: Instance is filled again only when
// another one wakes.
void ParticleManager::OnDestroy() {
    if (Instance.Get() == this)
        Instance = nullptr;
}

// An empty material stands for "keep the template's own materials", so both overloads share one
// path.
engine::GameObject* ParticleManager::SpawnParticle(std::string_view name, glm::vec3 pos,
                                                   float destroyDelay) {
    return SpawnParticle(name, pos, engine::MaterialRef{}, destroyDelay);
}

// A linear search by exact name that returns from inside the loop at the first match. An unknown
// name falls through to a silent nullptr, while a listed effect whose template is gone is logged
// as an error.
engine::GameObject* ParticleManager::SpawnParticle(std::string_view name, glm::vec3 pos,
                                                   const engine::MaterialRef& material,
                                                   float destroyDelay) {
    for (const ParticleContainer& entry : particleContainer) {
        if (entry.name != name)
            continue;
        engine::GameObject* original = entry.particle.Get();
        if (original == nullptr) {
            Debug::LogError("ParticleManager on '" + gameObject->Path() + "': the effect \"" +
                            entry.name + "\" is gone from the scene");
            return nullptr;
        }
        engine::Engine& engine = GetEngine();
        engine::GameObject* effect = engine.Instantiate(*original);
        if (effect == nullptr)
            return nullptr;
        effect->transform->SetPosition(pos);
        // The copy is still switched off here, so the material is in place on each system before
        // the effect starts to play.
        if (!material.IsEmpty()) {
            for (engine::ParticleSystem* system :
                 effect->GetComponentsInChildren<engine::ParticleSystem>(true))
                system->material = material;
        }
        // Templates are kept switched off in the scene; the copy plays when switched on.
        effect->SetActive(true);
        // The copy is already booked for removal when the caller gets it, so the returned pointer
        // must not be used after destroyDelay.
        engine.Destroy(effect, destroyDelay);
        return effect;
    }
    return nullptr;
}

void ParticleManager::Reflect(engine::Reflector<ParticleManager>& r) {
    r.Field("particleContainer", &ParticleManager::particleContainer)
        .Check(&ParticleManager::Validate);
}

// Empty names are reported on their own and never enter the set, so two of them do not count as
// duplicates. With "HitCar", "" and "HitCar", entry [1] is reported as nameless and entry [2] as
// listed twice; entry [0] passes.
void ParticleManager::Validate(const ParticleManager& manager, engine::FieldProblems& problems) {
    std::unordered_set<std::string> seen;
    for (size_t i = 0; i < manager.particleContainer.size(); ++i) {
        const ParticleContainer& entry = manager.particleContainer[i];
        std::string field = "particleContainer[" + std::to_string(i) + "]";
        if (entry.name.empty())
            problems.Add(field + ".name", "an effect needs a name to be spawned by");
        else if (!seen.insert(entry.name).second)
            problems.Add(field + ".name", "\"" + entry.name +
                                              "\" is listed twice; only the first could ever "
                                              "spawn, so give each effect its own name");
    }
}

}  // namespace game

CQ_REGISTER_COMPONENT(game::ParticleManager)
