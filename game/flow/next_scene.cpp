// Finding the scene that follows the active one in the build order.
#include "game/flow/next_scene.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace game {

// Adds one to the active scene's build index and asks the scene manager for the name there, so
// index 2 gives the name at 3. Either failure returns an empty string, which callers must test
// before loading; caller must not be null, since the messages build a string from it.
std::string NextSceneInBuildOrder(engine::Engine& engine, const char* caller) {
    engine::Scene* active = engine.scenes.GetActiveScene();
    if (active == nullptr || active->BuildIndex() < 0) {
        Debug::LogError(std::string(caller) + ": the active scene '" +
                        (active != nullptr ? active->Name() : std::string()) +
                        "' is not in the build order (assets/build.json); nothing to load next");
        return {};
    }
    std::string next = engine.scenes.SceneNameByBuildIndex(active->BuildIndex() + 1);
    if (next.empty())
        Debug::LogError(std::string(caller) + ": '" + active->Name() +
                        "' is the last scene in the build order (assets/build.json); nothing "
                        "to load next");
    return next;
}

}  // namespace game
