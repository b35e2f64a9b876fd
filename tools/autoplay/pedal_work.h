// PedalWork: a driving command turned into fingers on the on-screen controls of the
// buttons scheme: one finger rests on the gas pedal, one on the brake, and the left and
// right buttons are held and let go to bring the steering (what the wheel picture shows)
// to the wanted amount; the buttons swing the steering over gradually, so holding and
// letting go in turn keeps it near any amount in between.
#pragma once

#include <glm/vec2.hpp>

#include "tools/autoplay/driver.h"
#include "tools/autoplay/hands.h"

namespace autoplay {

// Where the controls are on the screen.
struct PedalPoints {
    glm::vec2 gas{0}, brake{0}, left{0}, right{0};
};

// Holds and lifts the fingers on HANDS for COMMAND, the steering being STEERNOW.
void WorkPedals(const DriveCommand& command, float steerNow, const PedalPoints& points,
                Hands& hands);

}  // namespace autoplay
