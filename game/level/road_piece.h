// RoadPiece: one piece of a road, snapped onto the end of the piece before it. A straight
// runs `length` metres ahead; a curve turns `angle` degrees left or right around a circle of
// `radius` metres; a ramp climbs `rise` metres (negative: down) over `length` metres ahead,
// easing in and out so a truck's axles meet no sudden kink. Each kind takes only its own
// fields, so a value left over from another kind is refused rather than ignored.
//
// Scene data: {"kind": "Straight", "length": 20}
//             {"kind": "Curve", "angle": 90, "radius": 15, "turn": "Left"}
//             {"kind": "Ramp", "length": 12, "rise": 1.5}
#pragma once

#include <utility>

#include "engine/core/reflection.h"

namespace game {

struct RoadPiece {
    enum class Kind { Straight, Curve, Ramp };
    enum class Turn { Left, Right };

    // A ramp steeper than this on average (rise over length) is more than a loaded truck
    // climbs; its steepest point is half as steep again.
    static constexpr float kMaxRampGrade = 1.0f / 3.0f;

    Kind kind = Kind::Straight;
    float length = 0;  // straight, ramp: metres ahead
    float angle = 0;   // curve: degrees turned, above 0 and at most 180
    float radius = 0;  // curve: metres from the circle's centre to the road's centre line
    Turn turn = Turn::Left;
    float rise = 0;  // ramp: metres up at its end (negative goes down)

    static void Reflect(engine::Reflector<RoadPiece>& r);
    // What makes the piece unbuildable: each problem names its field.
    static void Validate(const RoadPiece& piece, engine::FieldProblems& problems);
};

}  // namespace game

template <>
struct engine::EnumNames<game::RoadPiece::Kind> {
    static constexpr std::pair<game::RoadPiece::Kind, const char*> values[] = {
        {game::RoadPiece::Kind::Straight, "Straight"},
        {game::RoadPiece::Kind::Curve, "Curve"},
        {game::RoadPiece::Kind::Ramp, "Ramp"},
    };
};

template <>
struct engine::EnumNames<game::RoadPiece::Turn> {
    static constexpr std::pair<game::RoadPiece::Turn, const char*> values[] = {
        {game::RoadPiece::Turn::Left, "Left"},
        {game::RoadPiece::Turn::Right, "Right"},
    };
};
