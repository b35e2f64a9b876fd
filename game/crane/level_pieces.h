// The truck and the crane of the level being played: the level controller's when the scene
// runs one, else the first found in the scene (a test ground has no level controller, and a
// level's controller finds its truck only when play starts).
#pragma once

namespace engine {
class Engine;
}

namespace game {

class CraneScript;
class TruckScript;

TruckScript* LevelTruck(engine::Engine& engine);
CraneScript* LevelCrane(engine::Engine& engine);

}  // namespace game
