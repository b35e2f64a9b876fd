// The play screen's texts built from numbers: mission numbers as players see them ("01",
// "MISSION 01"), the unlock rule of a mode card. Built when a card is set up, never per frame.
#pragma once

#include <string>

namespace game {

// VALUE with at least two digits: 5 -> "05", 10 -> "10".
std::string TwoDigits(int value);
// "TO UNLOCK THIS MODE PLAY 05 LEVELS OF CLASSIC MODE." for a target of 5.
std::string ModeUnlockText(int unlockTargetLevel);
// "MISSION 01" for mission number (index) 0.
std::string MissionTitle(int missionNo);

}  // namespace game
