// Outcome: how the player's game ended, and the one line that says so:
//   autoplay: mission_01 completed: 3 stars, damage 0, 41.2 s of game time
//   autoplay: mission_03 failed in phase drive: the truck was wrecked at 62 m of 140 m
#pragma once

#include <string>

namespace autoplay {

// The phases of a classic level, as the player goes through them.
enum class Phase { Start, Pick, Drop, Secure, Drive };
const char* PhaseName(Phase phase);

struct Outcome {
    bool decided = false;
    bool completed = false;
    std::string mission;
    Phase phase = Phase::Start;
    std::string reason;  // why it failed or stalled
    int stars = 0;
    float damage = 0;    // the truck's, in whole hits' worth as the result screen shows it
    float gameTime = 0;  // s from the start of the run

    std::string Line() const;
    int ExitCode() const { return decided && completed ? 0 : 1; }
};

}  // namespace autoplay
