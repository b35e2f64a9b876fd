// Additive scene loads and unloads for the scene on top of the main scene.
#include "game/flow/scene_switcher.h"

#include "engine/core/engine.h"
#include "game/data/game_run.h"

namespace game {

void SceneSwitcher::LoadSceneOnTop(std::string_view scene) {
    engine::Engine* engine = GameRun::Require("SceneSwitcher.LoadSceneOnTop");
    if (engine == nullptr)
        return;
    // A refused load is logged by the scene manager; the game then shows no new scene.
    engine->scenes.LoadScene(scene, engine::LoadSceneMode::Additive);
}

void SceneSwitcher::UnLoadSceneOnTop(std::string_view scene) {
    engine::Engine* engine = GameRun::Require("SceneSwitcher.UnLoadSceneOnTop");
    if (engine == nullptr || engine->scenes.SceneCount() <= 1)
        return;
    engine->scenes.UnloadSceneAsync(scene);
}

}  // namespace game
