// The classic missions of the designer data checked against their level scenes, for
// --check-data: each scene builds as a run builds it (parsed, built, its references
// resolved) but is never woken, since waking a level starts its controller, cameras and
// SDK reports; what the level's play depends on is read from the built objects instead:
// exactly one GameController with its crane, truck and finish, a cargo whose anchors can take
// every rope end of the truck side by side, and a GameData entry that agrees with the scene.
#pragma once

#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace game {

// One message per problem, naming the file (the scene, or GameData.json for the entry), the
// object and field, the mission, what is wrong and what to do. A mission whose scene is
// missing is left to GameData's own check, which refuses it.
std::vector<std::string> CheckMissions(engine::Engine& engine);

}  // namespace game
