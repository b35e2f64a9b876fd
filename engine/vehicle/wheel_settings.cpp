// Checks of wheel settings: a wheel that would feed zero or NaN into the solver is refused.
#include "engine/vehicle/wheel_settings.h"

#include <cmath>

#include "engine/core/format.h"

namespace engine {
namespace {

bool Positive(float v) {
    return v > 0 && std::isfinite(v);
}
bool NotNegative(float v) {
    return v >= 0 && std::isfinite(v);
}

}  // namespace

bool WheelSettings::Validate(std::string* error) const {
    auto fail = [error](std::string text) {
        if (error != nullptr)
            *error = std::move(text);
        return false;
    };
    if (!Positive(radius))
        return fail(Format("wheel radius {0} must be above zero", radius));
    if (!Positive(suspensionRestLength)) {
        return fail(Format("suspension rest length {0} must be above zero", suspensionRestLength));
    }
    if (!NotNegative(suspensionTravel)) {
        return fail(Format("suspension travel {0} cannot be negative", suspensionTravel));
    }
    if (!Positive(suspensionStiffness)) {
        return fail(Format("suspension stiffness {0} must be above zero", suspensionStiffness));
    }
    if (!NotNegative(suspensionDamping)) {
        return fail(Format("suspension damping {0} cannot be negative", suspensionDamping));
    }
    if (!NotNegative(frictionSlip)) {
        return fail(Format("friction slip {0} cannot be negative", frictionSlip));
    }
    if (!NotNegative(rollInfluence)) {
        return fail(Format("roll influence {0} cannot be negative", rollInfluence));
    }
    return true;
}

}  // namespace engine
