// RoadGate: a narrowing across the road, two solid posts with `opening` metres of clear road
// between them and a beam overhead joining them, centred on its object and facing along
// its forward (the road runs through it along +z). The posts are obstacles like any other:
// a truck that clips one takes the hit. Built when it wakes, as children "PostLeft",
// "PostRight" and "Beam" (the beam is drawn only; it is well above any truck).
//
// Scene data: {"prefab": "road/gate", "position": [0, 0, 40], "overrides": {"": {"RoadGate":
//              {"opening": 3.6}}}}
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"
#include "engine/render/material.h"

namespace game {

class RoadGate : public engine::Behaviour {
  public:
    float opening = 4;                 // metres between the posts' inner faces
    float postWidth = 0.6f;            // metres, square
    float height = 4.2f;               // metres to the beam's top
    engine::MaterialRef postMaterial;  // unset: signal red
    engine::MaterialRef beamMaterial;  // unset: warning yellow

    void Awake() override;

    static void Reflect(engine::Reflector<RoadGate>& r);
    // Each problem names its field.
    static void Validate(const RoadGate& gate, engine::FieldProblems& problems);
};

}  // namespace game
