// RoadView: the road as the player reads it off the level: the line to drive from the
// truck's start to the finish and how wide the road is.
#pragma once

#include <string>

#include "tools/autoplay/route.h"

namespace engine {
class Engine;
class Transform;
}  // namespace engine

namespace game {
class GameController;
class TruckScript;
}  // namespace game

namespace autoplay {

// Builds ROUTE for LEVEL, setting *ROAD to the object holding the road's own surfaces (not
// obstacles) or null. False with *PROBLEM saying what the level lacks.
bool SeeRoad(engine::Engine& engine, const game::GameController& level,
             const game::TruckScript& truck, Route* route, const engine::Transform** road,
             std::string* problem);

}  // namespace autoplay
