// The shapes of the special tweens, as plain functions of progress: rotation along the
// shortest arc, jump arcs, punch oscillations.
#pragma once

#include <glm/gtc/quaternion.hpp>

namespace engine {

// Rotation `t` of the way from `from` to `to` along the shortest arc. t outside [0, 1]
// (back and elastic eases) carries on along the same arc instead of clamping.
glm::quat RotateShortest(const glm::quat& from, const glm::quat& to, float t);

// Height of the jump arcs at linear progress t for `jumps` jumps of height 1: each jump
// is a parabola from 0 up to 1 and back; 0 at t = 0 and t = 1.
float JumpArc(float t, int jumps);

// Punch offset factor at progress t: starts at 0, swings out to 1 and back, `vibrato`
// half swings in all, decaying to 0 at t = 1. Swings to the opposite side are scaled by
// `elasticity` (0: never beyond the start, 1: as far as the punch).
float PunchWave(float t, int vibrato, float elasticity);

}  // namespace engine
