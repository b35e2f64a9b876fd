// The meshes a road is drawn and collided with, built along its centre line (road_layout.h),
// in the road's own space. The surface is a slab: its top is the drivable road, its sides and
// ends drop to BASEY, so a raised stretch stands on a solid bank and a flat one sinks into
// the ground below it. Kerbs are low walls just outside the drivable width.
#pragma once

#include <span>

#include "engine/render/mesh_data.h"
#include "game/level/road_layout.h"

namespace game {

engine::MeshData BuildRoadSurface(std::span<const RoadFrame> frames, float halfWidth, float baseY);
// A kerb of KERBWIDTH by KERBHEIGHT along each edge, from HALFWIDTH outwards.
engine::MeshData BuildRoadKerbs(std::span<const RoadFrame> frames, float halfWidth, float kerbWidth,
                                float kerbHeight, float baseY);
// A dashed centre stripe a little above the surface, for the eye only.
engine::MeshData BuildRoadMarking(std::span<const RoadFrame> frames);

}  // namespace game
