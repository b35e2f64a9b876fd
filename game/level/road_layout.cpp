// Laying the pieces end to end.
#include "game/level/road_layout.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace game {

namespace {

// Turns a list of road pieces into a chain of centre-line frames. The chain begins with one frame
// at the origin; each piece takes the last frame as its start and appends its own steps, so the
// pieces must be handled in road order. The running distance sums the straight chords between
// points, so on a curve it comes out slightly under the true arc length.
constexpr float kMaxCurveStepDegrees = 5;

// The 1e-4 slack keeps float noise from adding a step: 20.00001 m at 1 m gives 20 steps, not 21.
int Steps(float metres, float maxStep) {
    return std::max(1, static_cast<int>(std::ceil(metres / maxStep - 1e-4f)));
}

// The ramp's height at T (0..1) of its length: eased at both ends, so the slope starts and
// ends at zero and is steepest, 1.5 times the average, halfway.
float RampHeight(float t) {
    return t * t * (3 - 2 * t);
}

void AddStraightOrRamp(const RoadPiece& piece, float maxStep, std::vector<RoadFrame>& frames) {
    // A copy, because push_back may move the vector's storage and leave a reference dangling.
    const RoadFrame start = frames.back();
    const float rise = piece.kind == RoadPiece::Kind::Ramp ? piece.rise : 0.0f;
    // The steepest slope bounds the length of every step along the surface.
    const float steepest = 1.5f * rise / piece.length;
    // A 12 m ramp rising 1.5 m has a steepest slope of 0.1875, so the bound is 12.21 m and 1 m
    // steps give 13.
    const int steps = Steps(piece.length * std::sqrt(1 + steepest * steepest), maxStep);
    RoadFrame previous = start;
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        RoadFrame frame = start;
        frame.position = start.position + start.Forward() * (piece.length * t) +
                         glm::vec3(0, rise * RampHeight(t), 0);
        frame.distance = previous.distance + glm::distance(previous.position, frame.position);
        frames.push_back(frame);
        previous = frame;
    }
}

void AddCurve(const RoadPiece& piece, float maxStep, std::vector<RoadFrame>& frames) {
    const RoadFrame start = frames.back();
    const float side = piece.turn == RoadPiece::Turn::Right ? 1.0f : -1.0f;
    const float turned = glm::radians(piece.angle);
    // With 1 m steps, radius 15 over 90 degrees needs 24 steps for its 23.56 m of arc and 18 for
    // its angle, so 24. Radius 5 needs 8 and 18, so 18.
    const int steps =
        std::max(Steps(piece.radius * turned, maxStep), Steps(piece.angle, kMaxCurveStepDegrees));
    RoadFrame previous = start;
    for (int i = 1; i <= steps; ++i) {
        const float a = turned * static_cast<float>(i) / static_cast<float>(steps);
        RoadFrame frame;
        frame.position =
            start.position + piece.radius * (start.Right() * (side * (1 - std::cos(a))) +
                                             start.Forward() * std::sin(a));
        // Not wrapped: turns the same way add up past a full circle, which sin and cos accept.
        frame.heading = start.heading + side * a;
        frame.distance = previous.distance + glm::distance(previous.position, frame.position);
        frames.push_back(frame);
        previous = frame;
    }
}

}  // namespace

glm::vec3 RoadFrame::Forward() const {
    return {std::sin(heading), 0, std::cos(heading)};
}

glm::vec3 RoadFrame::Right() const {
    return {std::cos(heading), 0, -std::sin(heading)};
}

std::vector<RoadFrame> LayOutRoad(std::span<const RoadPiece> pieces, float maxStep) {
    std::vector<RoadFrame> frames(1);
    for (const RoadPiece& piece : pieces) {
        if (piece.kind == RoadPiece::Kind::Curve)
            AddCurve(piece, maxStep, frames);
        else
            AddStraightOrRamp(piece, maxStep, frames);
    }
    return frames;
}

}  // namespace game
