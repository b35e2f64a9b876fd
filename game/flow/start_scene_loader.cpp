// The bare start-scene loader.
#include "game/flow/start_scene_loader.h"

#include "engine/core/engine.h"
#include "game/flow/next_scene.h"
#include "kit/utils/crash_capture.h"

namespace game {

void StartSceneLoader::Start() {
    engine::Engine& run = GetEngine();
    // The next scene is the one after the start scene, found before this object moves out.
    std::string next = NextSceneInBuildOrder(run, "StartSceneLoader");
    run.DontDestroyOnLoad(gameObject);
    Kite::SwitchOffExceptionCaptureOnQuit(run);
    if (!next.empty())
        run.scenes.LoadSceneAsync(next, engine::LoadSceneMode::Single);
}

}  // namespace game

CQ_REGISTER_COMPONENT(game::StartSceneLoader)
