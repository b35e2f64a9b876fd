// The road pieces' fields and what each kind needs.
#include "game/level/road_piece.h"

#include <cmath>

#include "engine/core/format.h"

namespace game {

// Ties a piece's fields to their scene data names and checks that a single piece can be built. The
// check first makes sure the kind is known, then asks for the fields that kind needs and refuses
// numbers set for other kinds. Problems are added to the caller's list and nothing is thrown or
// corrected, so the caller decides what a bad piece means. Limits that depend on the whole road,
// such as its width, are not looked at here.
void RoadPiece::Reflect(engine::Reflector<RoadPiece>& r) {
    r.Field("kind", &RoadPiece::kind)
        .Field("length", &RoadPiece::length)
        .Field("angle", &RoadPiece::angle)
        .Field("radius", &RoadPiece::radius)
        .Field("turn", &RoadPiece::turn)
        .Field("rise", &RoadPiece::rise)
        .Check(&RoadPiece::Validate);
}

namespace {

const char* KindName(RoadPiece::Kind kind) {
    return engine::EnumName(kind);
}

// A field this kind does not use, set anyway: the author meant another kind or a typo.
void RefuseUnused(const RoadPiece& piece, const char* field, float value,
                  engine::FieldProblems& problems) {
    // Zero counts as unset, so writing "rise": 0 on a Straight passes. The fields' defaults must
    // therefore stay 0, or untouched pieces would be refused.
    if (value != 0) {
        problems.Add(field, engine::Format("a {0} has no {1} (it is {2}); remove it or change "
                                           "the kind",
                                           KindName(piece.kind), field, value));
    }
}

void RequireLength(const RoadPiece& piece, engine::FieldProblems& problems) {
    // The negated test also catches NaN, which compares false with everything.
    if (!(piece.length > 0)) {
        problems.Add("length", engine::Format("a {0} needs a length above 0 m, it has {1}",
                                              KindName(piece.kind), piece.length));
    }
}

}  // namespace

void RoadPiece::Validate(const RoadPiece& piece, engine::FieldProblems& problems) {
    // Data may give an enumeration as a number; one past the names is no piece at all.
    if (engine::EnumName(piece.kind)[0] == '\0') {
        problems.Add("kind", engine::Format("unknown kind {0} (one of: Straight, Curve, Ramp)",
                                            static_cast<int>(piece.kind)));
        // The remaining checks and their messages depend on the kind, so nothing more can be said
        // about this piece.
        return;
    }
    switch (piece.kind) {
        case Kind::Straight:
            RequireLength(piece, problems);
            RefuseUnused(piece, "angle", piece.angle, problems);
            RefuseUnused(piece, "radius", piece.radius, problems);
            RefuseUnused(piece, "rise", piece.rise, problems);
            break;
        case Kind::Curve:
            // Exactly 180 is allowed, a full U-turn; 0, negative numbers and NaN fail. The
            // direction comes from turn, not from the sign of the angle.
            if (!(piece.angle > 0 && piece.angle <= 180)) {
                problems.Add("angle",
                             engine::Format("a Curve turns more than 0 and at most 180 degrees, "
                                            "it has {0}; use two curves for more",
                                            piece.angle));
            }
            if (!(piece.radius > 0)) {
                problems.Add("radius", engine::Format("a Curve needs a radius above 0 m, it has "
                                                      "{0}",
                                                      piece.radius));
            }
            // An unknown number would otherwise be laid out as a left turn, since the layout tests
            // only for Right.
            if (engine::EnumName(piece.turn)[0] == '\0') {
                problems.Add("turn", engine::Format("unknown turn {0} (one of: Left, Right)",
                                                    static_cast<int>(piece.turn)));
            }
            RefuseUnused(piece, "length", piece.length, problems);
            RefuseUnused(piece, "rise", piece.rise, problems);
            break;
        case Kind::Ramp:
            RequireLength(piece, problems);
            // Two tests are needed: NaN differs from 0 and so passes the first, and isfinite stops
            // it along with the infinities.
            if (!(piece.rise != 0) || !std::isfinite(piece.rise)) {
                problems.Add("rise", engine::Format("a Ramp needs a rise (up, or negative for "
                                                    "down), it has {0}; use a Straight for a "
                                                    "level road",
                                                    piece.rise));
            } else if (piece.length > 0 && std::abs(piece.rise) > kMaxRampGrade * piece.length) {
                // Reached for a usable length only, as a bad one is already reported. Over 12 m
                // the limit is 4 m up or down: a rise of 1.5 passes, while 5 is refused with the
                // advice to use 5 / (1/3) = 15 m.
                problems.Add(
                    "rise",
                    engine::Format("a Ramp of {0} m over {1} m is steeper than 1 in 3; "
                                   "make it at least {2} m long",
                                   piece.rise, piece.length, std::abs(piece.rise) / kMaxRampGrade));
            }
            RefuseUnused(piece, "angle", piece.angle, problems);
            RefuseUnused(piece, "radius", piece.radius, problems);
            break;
    }
}

}  // namespace game
