// SceneSwitcher: puts a playable scene on top of the main scene and takes it off again, in
// the bound run (game_run.h). The last loaded scene is never unloaded.
#pragma once

#include <string_view>

namespace game {

class SceneSwitcher {
  public:
    // Loads SCENE beside the loaded ones. A scene that cannot be loaded is left out (the
    // engine logs why); the caller is not told.
    static void LoadSceneOnTop(std::string_view scene);
    // With more than one scene loaded, starts unloading SCENE; with one, does nothing.
    static void UnLoadSceneOnTop(std::string_view scene);
};

}  // namespace game
