// The play screen's texts built from numbers.
#include "game/modes/mode_texts.h"

namespace game {

// Builds short display strings around numbers padded to two digits.
std::string TwoDigits(int value) {
    std::string digits = std::to_string(value);
    // Negative and longer numbers go out unpadded: -1 gives "-1" and 100 gives "100".
    return value >= 0 && value <= 9 ? "0" + digits : digits;
}

std::string ModeUnlockText(int unlockTargetLevel) {
    return "TO UNLOCK THIS MODE PLAY " + TwoDigits(unlockTargetLevel) + " LEVELS OF CLASSIC MODE.";
}

std::string MissionTitle(int missionNo) {
    return "MISSION " + TwoDigits(missionNo + 1);
}

}  // namespace game
