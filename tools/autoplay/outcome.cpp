// The result line of a played mission.
#include "tools/autoplay/outcome.h"

#include <cstdio>

#include "engine/core/format.h"

namespace autoplay {

namespace {
// Words the result of a run as one line. Line uses the completed wording only when the run is both
// decided and completed; every other state, an undecided run included, is reported as failed, with
// the phase it stood in and the reason.
std::string OneDecimal(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
    return text;
}
}  // namespace

const char* PhaseName(Phase phase) {
    switch (phase) {
        case Phase::Start:
            return "start";
        case Phase::Pick:
            return "pick";
        case Phase::Drop:
            return "drop";
        case Phase::Secure:
            return "secure";
        case Phase::Drive:
            return "drive";
    }
    return "?";
}

std::string Outcome::Line() const {
    if (decided && completed) {
        // The cast drops the fraction of the damage, so 2.9 prints as 2.
        return engine::Format(
            "autoplay: {0} completed: {1} star{2}, damage {3}, {4} s of game time", mission, stars,
            stars == 1 ? "" : "s", static_cast<int>(damage), OneDecimal(gameTime));
    }
    return engine::Format("autoplay: {0} failed in phase {1}: {2}", mission, PhaseName(phase),
                          reason);
}

}  // namespace autoplay
