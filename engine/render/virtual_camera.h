// Virtual cameras: the poses a camera could take (follow a target, aim at a target, shake),
// each computed every frame; the camera brain picks the live one and moves the real camera.
// This file holds the per-camera maths: damping and shake noise.
#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

namespace engine {

// Fraction of the remaining gap a damped value covers in `dt` seconds when it is meant to
// cover 99% of it in `dampTime` seconds. 1 (no lag) when dampTime is 0 or less.
float DampFraction(float dampTime, float dt);

// `current` moved towards `target` by DampFraction per axis; dampTime per axis in seconds.
glm::vec3 Damp(glm::vec3 current, glm::vec3 target, glm::vec3 dampTime, float dt);

// Smooth noise in [-1, 1] (1D gradient noise): continuous, zero at whole numbers, a new
// random slope at each whole number. `seed` picks an independent stream.
float SmoothNoise(float x, std::uint32_t seed);

// Shake offsets of a camera at `time`: a position offset in metres (camera space) and an
// angle offset in degrees (pitch, yaw, roll). amplitude scales both (1 is a light shake:
// 0.1 m and 1 degree), frequency is in cycles per second.
struct NoiseOffset {
    glm::vec3 position{0};
    glm::vec3 angles{0};
};
NoiseOffset CameraNoise(float time, float amplitude, float frequency, std::uint32_t seed);

}  // namespace engine
