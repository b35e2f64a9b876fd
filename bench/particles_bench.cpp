// Particle cost per frame: 20 systems of 200 live particles each, simulated for one
// frame and turned into camera-facing quads in a draw list (the CPU side of drawing them;
// the GL upload and draw are the renderer's, measured by the render benchmarks).
#include <benchmark/benchmark.h>

#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/draw_list.h"
#include "engine/render/particle_system.h"

namespace {

using namespace engine;

void BM_Particles(benchmark::State& state) {
    Engine engine;
    engine.scenes.CreateScene("particles");
    std::vector<ParticleSystem*> systems;
    for (int i = 0; i < 20; ++i) {
        GameObject* object = engine.CreateGameObject("Smoke");
        object->transform->SetPosition({static_cast<float>(i % 5) * 3, 0, (i / 5) * 3.0f});
        object->SetActive(false);
        auto* fx = object->AddComponent<ParticleSystem>();
        fx->maxParticles = 200;
        fx->rateOverTime = 2000;  // more than the pool holds: it stays full
        fx->startLifetime = {0.8f, 1.4f};
        fx->startSpeed = {1, 3};
        fx->startSize = {0.2f, 0.5f};
        fx->gravityModifier = -0.1f;
        fx->sizeOverLifetime = {0.6f, 2.5f};
        fx->endColor = {1, 1, 1, 0};
        fx->simulationSpace = i % 4 == 0 ? ParticleSpace::Local : ParticleSpace::World;
        fx->blend = i % 2 == 0 ? ParticleBlend::Alpha : ParticleBlend::Additive;
        object->SetActive(true);
        systems.push_back(fx);
    }
    engine.Step(30);  // pools full
    DrawList list;
    glm::quat camera = glm::quat(glm::radians(glm::vec3(25, 10, 0)));
    glm::vec3 eye(6, 8, -14);
    int live = 0;
    for (auto _ : state) {
        list.Clear();
        live = 0;
        for (ParticleSystem* fx : systems) {
            fx->Simulate(Engine::kHeadlessFrameTime);
            fx->AppendGeometry(camera, eye, list);
            live += fx->ParticleCount();
        }
        benchmark::DoNotOptimize(list.DynamicVertices().data());
    }
    state.counters["particles"] = live;
}
BENCHMARK(BM_Particles)->Unit(benchmark::kMicrosecond);

}  // namespace
