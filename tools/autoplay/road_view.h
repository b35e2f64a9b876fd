// RoadView: the road as the player reads it off the level: its RoadPath's centre line from
// the truck's start to the finish, and how wide the drivable surface is.
#pragma once

#include <string>

#include "tools/autoplay/route.h"

namespace engine {
class Engine;
class Transform;
}  // namespace engine

namespace autoplay {

// Builds ROUTE for the level's road, setting *ROAD to the road's object (its surface, kerbs and
// marking are the road, not obstacles). False with *PROBLEM saying what the level lacks.
bool SeeRoad(engine::Engine& engine, Route* route, const engine::Transform** road,
             std::string* problem);

}  // namespace autoplay
