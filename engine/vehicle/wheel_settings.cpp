// Checks of wheel settings: a wheel that would feed zero or NaN into the solver is refused.
#include "engine/vehicle/wheel_settings.h"

#include <cmath>

#include "engine/core/format.h"
#include "engine/core/reflection.h"

namespace engine {
namespace {

// Two float predicates decide what a usable number is; Check applies them field by field, and
// Validate runs the same Check and reduces it to a yes or no with one message. NaN fails both
// predicates because comparisons with it are false, and isfinite turns infinity away.
bool Positive(float v) {
    return v > 0 && std::isfinite(v);
}
// Zero passes here, so a wheel may have no damping, travel, grip or roll influence.
bool NotNegative(float v) {
    return v >= 0 && std::isfinite(v);
}

}  // namespace

// The tests are independent, so one call can add several problems. The four switches have no bad
// value and are not tested.
void WheelSettings::Check(FieldProblems& problems) const {
    if (!Positive(radius))
        problems.Add("radius", Format("wheel radius {0} must be above zero", radius));
    if (!Positive(suspensionRestLength)) {
        problems.Add("suspensionRestLength",
                     Format("suspension rest length {0} must be above zero", suspensionRestLength));
    }
    if (!NotNegative(suspensionTravel)) {
        problems.Add("suspensionTravel",
                     Format("suspension travel {0} cannot be negative", suspensionTravel));
    }
    if (!Positive(suspensionStiffness)) {
        problems.Add("suspensionStiffness",
                     Format("suspension stiffness {0} must be above zero", suspensionStiffness));
    }
    if (!NotNegative(suspensionDamping)) {
        problems.Add("suspensionDamping",
                     Format("suspension damping {0} cannot be negative", suspensionDamping));
    }
    if (!NotNegative(frictionSlip))
        problems.Add("frictionSlip", Format("friction slip {0} cannot be negative", frictionSlip));
    if (!NotNegative(rollInfluence)) {
        problems.Add("rollInfluence",
                     Format("roll influence {0} cannot be negative", rollInfluence));
    }
}

bool WheelSettings::Validate(std::string* error) const {
    FieldProblems problems;
    Check(problems);
    if (problems.Empty())
        return true;
    // Only the front problem's message is passed on. On success error is left untouched.
    if (error != nullptr)
        *error = problems.All().front().message;
    return false;
}

}  // namespace engine
