// Moving the object into the scene that is never unloaded.
#include "kit/utils/keep_across_scenes.h"

#include "engine/core/engine.h"
#include "engine/core/type_of.h"

namespace Game::Scripts::Utils {

void KeepAcrossScenes::Awake() {
    GetEngine().DontDestroyOnLoad(gameObject);
}

}  // namespace Game::Scripts::Utils

CQ_REGISTER_COMPONENT(Game::Scripts::Utils::KeepAcrossScenes)
