// The surviving LevelLoader.
#include "game/flow/level_loader.h"

#include "engine/core/engine.h"
#include "engine/core/type_of.h"

namespace game {

// The instance is claimed only after the duplicate check, so a later copy destroys its own object
// without displacing the survivor.
void LevelLoader::Awake() {
    if (instance && instance.Get() != this) {
        GetEngine().Destroy(gameObject);
        return;
    }
    instance = this;
    GetEngine().DontDestroyOnLoad(gameObject);
}

}  // namespace game

CQ_REGISTER_COMPONENT(game::LevelLoader)
