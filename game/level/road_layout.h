// Where a road's pieces put its centre line: each piece starts where the one before ends,
// facing the way it ended. Plain geometry in the road's own space (it starts at the origin
// facing +z, +x on its right, y up), so it can be tested and built without a scene.
#pragma once

#include <glm/vec3.hpp>
#include <span>
#include <vector>

#include "game/level/road_piece.h"

namespace game {

// A point of the centre line and the way the road faces there.
struct RoadFrame {
    glm::vec3 position{0};
    float heading = 0;   // radians about y: 0 faces +z, positive turns right (towards +x)
    float distance = 0;  // metres along the centre line from the road's start

    glm::vec3 Forward() const;  // level, along the road
    glm::vec3 Right() const;    // level, across the road
};

// The centre line of PIECES (each already valid), from the start to the end, consecutive
// points at most MAXSTEP metres apart. Curves also take a point every 5 degrees, so their
// edges look round however short the step.
std::vector<RoadFrame> LayOutRoad(std::span<const RoadPiece> pieces, float maxStep);

}  // namespace game
