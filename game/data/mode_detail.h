// A game mode as the designer describes it. Designer data only: the mode cards take their
// figures from the mode selection, not from here.
#pragma once

#include <string>

#include "engine/core/reflection.h"

namespace game {

struct ModeDetail {
    std::string modeName;
    bool unlocked = false;
    bool comingSoon = false;
    int totalLevels = 3;
    int unlockTargetLevel = 5;
    std::string modeIcon;  // icon names
    std::string lockIcon;
    std::string comingSoonIcon;

    static void Reflect(engine::Reflector<ModeDetail>& r) {
        r.Field("modeName", &ModeDetail::modeName)
            .Field("unlocked", &ModeDetail::unlocked)
            .Field("comingSoon", &ModeDetail::comingSoon)
            .Field("totalLevels", &ModeDetail::totalLevels)
            .Field("unlockTargetLevel", &ModeDetail::unlockTargetLevel)
            .Field("modeIcon", &ModeDetail::modeIcon)
            .Field("lockIcon", &ModeDetail::lockIcon)
            .Field("comingSoonIcon", &ModeDetail::comingSoonIcon);
    }
};

}  // namespace game
