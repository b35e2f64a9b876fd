// Where a mission's truck and finish stand on its road, read from the built scene before
// anything wakes: the road's centre line is laid out from its pieces and its object's pose as
// the road lays it out when it wakes. The truck starts on the road's first metres, facing
// along it, and the finish stands on its last metres, so a mission is driven along its road
// from one end to the other.
#pragma once

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

class RoadPath;

// Metres of road at each end: the truck starts within the first, the finish stands within
// the last.
inline constexpr float kRoadEndReach = 25;
// Degrees the truck may face away from the road where it starts.
inline constexpr float kStartHeadingTolerance = 45;

// What is wrong with ROADS (the level's, as found) for TRUCK and FINISH (either may be null
// when the level lacks it, which is said elsewhere): each message names the object, what is
// wrong and what to do.
std::vector<std::string> MissionRoadProblems(const std::vector<const RoadPath*>& roads,
                                             const engine::GameObject* truck,
                                             const engine::GameObject* finish);

}  // namespace game
