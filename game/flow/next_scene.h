// The scene after the active one in the build order, which the start scenes load.
#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace game {

// Its name, or empty with an error naming CALLER logged when the active scene is not in the
// build order or is its last entry.
std::string NextSceneInBuildOrder(engine::Engine& engine, const char* caller);

}  // namespace game
