// A level's own sky, ambient light and fog, and its night switch.
#include "game/presentation/lightning_setting.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/type_of.h"
#include "engine/render/render_settings.h"
#include "game/data/game_run.h"

namespace game {

// The level's own settings, so that they go with it when it unloads.
void LightningSetting::Start() {
    engine::Scene* scene = gameObject->GetScene();
    if (scene == nullptr)
        return;
    engine::Environment& settings = engine::RenderSettings::ForScene(GetEngine(), *scene);
    if (!skybox.IsEmpty())
        settings.skybox = skybox;
    settings.ambientSkyColor = sceneColor;
    settings.fogColor = fogColor;
}

bool LightningSetting::IsNight() {
    engine::Engine* run = GameRun::Current();
    if (run == nullptr)
        return false;
    const LightningSetting* setting = run->FindObjectOfType<LightningSetting>();
    return setting != nullptr && setting->nightTheme;
}

}  // namespace game

CQ_REGISTER_COMPONENT(game::LightningSetting)
