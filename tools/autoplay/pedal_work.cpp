// Fingers on the pedals and steering buttons.
#include "tools/autoplay/pedal_work.h"

#include <cmath>

namespace autoplay {

namespace {
constexpr float kSteerBand = 0.05f;  // how far off the steering may be before a button is pressed
constexpr float kCentre = 0.04f;     // a wanted steering this small is let go to the middle
}  // namespace

void WorkPedals(const DriveCommand& command, float steerNow, const PedalPoints& points,
                Hands& hands) {
    if (command.gas)
        hands.Hold(Finger::Gas, points.gas);
    else
        hands.Lift(Finger::Gas);
    if (command.brake)
        hands.Hold(Finger::Brake, points.brake);
    else
        hands.Lift(Finger::Brake);

    const float wanted = command.steer;
    const float error = wanted - steerNow;
    // Within the band, a button already held stays held on the wanted side, so the
    // steering rests there instead of springing back to the middle.
    const bool right = error > kSteerBand ||
                       (wanted > kCentre && error > -kSteerBand && hands.IsHeld(Finger::Right));
    const bool left = error < -kSteerBand ||
                      (wanted < -kCentre && error < kSteerBand && hands.IsHeld(Finger::Left));
    if (right && !left)
        hands.Hold(Finger::Right, points.right);
    else
        hands.Lift(Finger::Right);
    if (left && !right)
        hands.Hold(Finger::Left, points.left);
    else
        hands.Lift(Finger::Left);
}

}  // namespace autoplay
