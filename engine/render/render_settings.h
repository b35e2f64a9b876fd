// RenderSettings: a scene's sky, ambient light and fog, as a component. Each scene has its
// own settings and the scene on top (the one loaded last, as a level is over the main
// scene) that has any is in force; when it unloads, the scene below is in force again.
// Game code changes a scene's settings through RenderSettings::ForScene (its own scene's,
// so a level's lighting goes with the level) or the ones in force through Current; both
// work with or without a component in the scene:
//
//   Environment& settings = RenderSettings::ForScene(GetEngine(), *gameObject->GetScene());
//   settings.skybox = skybox;  settings.ambientSkyColor = sceneColor;  settings.fogColor = fog;
//
// Scene data: {"type": "RenderSettings", "skybox": {"shading": "Skybox", "skyTop": "#4F8FE0",
//              "skyHorizon": "#CFE3F2"}, "ambientSkyColor": "#9AA7B8", "fog": true,
//              "fogColor": "#C8D6E0", "fogStartDistance": 40, "fogEndDistance": 160}
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"
#include "engine/render/material_ref.h"
#include "engine/render/scene_view.h"

namespace engine {

class Light;
class RenderModule;
class Scene;
class SceneManager;

class RenderSettings : public Behaviour, public Environment {
  public:
    // The settings in force.
    static Environment& Current(Engine& engine);
    // SCENE's own settings: its RenderSettings component, or (for a scene without one)
    // settings made for it on the first ask from those beneath it, kept until it unloads.
    static Environment& ForScene(Engine& engine, Scene& scene);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Reflector<RenderSettings>& r);

  private:
    RenderModule* _module = nullptr;
};

// Which scene's settings (and sun) are in force. Within a scene the RenderSettings
// component enabled last counts, else the settings code made for it. Objects kept across
// loads are the bottom scene. Walking the few scenes allocates nothing.
class SceneEnvironments {
  public:
    void Add(RenderSettings& component);
    void Remove(RenderSettings& component);

    Environment& InForce(SceneManager& scenes);
    Environment& Of(SceneManager& scenes, const Scene& scene);
    // The scene has unloaded: the settings made for it go.
    void Forget(const Scene& scene);

    // The sun: the brightest enabled directional light of the highest scene that has one.
    static const Light* Sun(SceneManager& scenes, const std::vector<Light*>& lights);
    // Where SCENE lies: higher is loaded later; objects kept across loads are the lowest.
    static int Height(SceneManager& scenes, const Scene* scene);

  private:
    Environment* Own(const Scene& scene);
    // The settings of the highest scene below HEIGHT that has any, else the defaults.
    Environment& Below(SceneManager& scenes, int height);

    std::vector<RenderSettings*> _components;
    std::vector<std::pair<const Scene*, std::unique_ptr<Environment>>> _made;
    Environment _defaults;
};

}  // namespace engine
