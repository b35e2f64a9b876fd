// RoadPath: the road a mission's truck drives, made of pieces that snap end to end
// (road_piece.h). It starts at its object's position, facing along the object's forward,
// and builds its own children when it wakes: "Surface" (drawn, and a triangle-mesh collider
// tagged "Ground" on layer 10 like every level's ground, which the wheels ride on), "Kerbs"
// (low walls just outside the drivable width, when kerbHeight is above 0) and "Marking" (a
// dashed centre stripe, drawn only). A designer never places road boxes by hand.
//
// Scene data (a mission usually takes the look from the road/road_path prefab and gives
// only its pieces):
//   {"type": "RoadPath", "width": 9, "kerbHeight": 0.25, "kerbWidth": 0.4, "kerbStart": 12,
//    "centreMarking": true, "surfaceMaterial": {"color": "#45484D"},
//    "pieces": [{"kind": "Straight", "length": 20},
//               {"kind": "Curve", "angle": 90, "radius": 15, "turn": "Right"},
//               {"kind": "Ramp", "length": 12, "rise": 1.5}]}
// Bad pieces are refused at load naming the file, the object and the field
// ("RoadPath.pieces[1].radius: a Curve needs a radius above 0 m, it has 0").
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"
#include "engine/render/material.h"
#include "game/level/road_piece.h"

namespace game {

class RoadPath : public engine::Behaviour {
  public:
    // Layer of every level's ground (the cargo fails on it, the wheels ride on it).
    static constexpr int kGroundLayer = 10;
    // Most metres between consecutive points of the centre line.
    static constexpr float kCenterlineStep = 1;

    std::vector<RoadPiece> pieces;
    float width = 8;         // metres of drivable surface, kerb to kerb
    float kerbHeight = 0;    // metres above the surface; 0 builds no kerbs
    float kerbWidth = 0.4f;  // metres, outside the drivable width
    float kerbStart = 0;     // metres along the road before the kerbs begin (a loading area)
    bool centreMarking = true;
    // Unset: asphalt grey, kerb red and white-ish, marking white.
    engine::MaterialRef surfaceMaterial;
    engine::MaterialRef kerbMaterial;
    engine::MaterialRef markingMaterial;

    void Awake() override;

    // Valid from Awake on: the drive line in world space from the road's start to its
    // end, consecutive points at most 1 m apart; y is the road surface's height there.
    const std::vector<glm::vec3>& Centerline() const { return _centerline; }
    // Metres from the centre line to the edge of the drivable surface.
    float HalfWidth() const { return width / 2; }

    static void Reflect(engine::Reflector<RoadPath>& r);
    // What the road as a whole cannot be built with (the pieces check themselves): each
    // problem names its field.
    static void Validate(const RoadPath& road, engine::FieldProblems& problems);

  private:
    void Build();

    std::vector<glm::vec3> _centerline;
};

}  // namespace game
