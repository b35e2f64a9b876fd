// RenderSettings: a scene's sky, ambient light and fog, as a component (one per scene;
// the one enabled last is in force). Game code changes the settings in force through
// RenderSettings::Current(engine), which works with or without a component in the scene:
//
//   Environment& settings = RenderSettings::Current(GetEngine());
//   settings.skybox = skybox;  settings.ambientSkyColor = sceneColor;  settings.fogColor = fog;
//
// Scene data: {"type": "RenderSettings", "skybox": {"shading": "Skybox", "skyTop": "#4F8FE0",
//              "skyHorizon": "#CFE3F2"}, "ambientSkyColor": "#9AA7B8", "fog": true,
//              "fogColor": "#C8D6E0", "fogStartDistance": 40, "fogEndDistance": 160}
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"
#include "engine/render/material_ref.h"
#include "engine/render/scene_view.h"

namespace engine {

class RenderModule;

class RenderSettings : public Behaviour, public Environment {
  public:
    static Environment& Current(Engine& engine);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Reflector<RenderSettings>& r);

  private:
    RenderModule* _module = nullptr;
};

}  // namespace engine
