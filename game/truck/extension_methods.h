// Small number helpers of the driving code: mapping a value from one range onto another,
// and bringing an angle into one turn either side of straight ahead.
#pragma once

#include <cmath>

namespace game {

struct ExtensionMethods {
    // VALUE's place between FROM1 and TO1, put at the same place between FROM2 and TO2 (not
    // clamped: values outside the first range land outside the second).
    static float Remap(float value, float from1, float to1, float from2, float to2) {
        return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
    }

    // ANGLE in degrees with whole turns taken off, keeping its sign, then anything past
    // half a turn counted the other way: 540 is 180, 181 is -179 and -190 stays -190 (the
    // negative side is not folded: angles read from a transform are 0 to 360).
    static float WrapAngle(float angle) {
        const float a = std::fmod(angle, 360.0f);
        return a > 180 ? a - 360 : a;
    }
};

}  // namespace game
