// The lines of a run through the menu.
#include "tools/autoplay/menu_outcome.h"

#include "engine/core/format.h"

namespace autoplay {

// Turns the results of a menu run into text: phase names for failure lines, a line for each
// mission played and a closing summary. The figures are worked out from the stored missions at
// each call, and the run itself is left unchanged.
const char* MenuPhaseName(MenuPhase phase) {
    switch (phase) {
        case MenuPhase::Menu:
            return "menu";
        case MenuPhase::Missions:
            return "mission list";
        case MenuPhase::Level:
            return "level";
        case MenuPhase::Result:
            return "result";
        case MenuPhase::Collect:
            return "collect";
        case MenuPhase::Welcome:
            return "garage welcome";
    }
    // Reached only by a value outside the enum, since every case above returns.
    return "?";
}

std::string MissionPlayed::Line(int index, int wanted) const {
    // The level's own line without its "autoplay: " opening.
    std::string levelLine = level.Line();
    constexpr std::string_view kOpening = "autoplay: ";
    // Searching back from position 0 can match only at the very start, so the same words further
    // in are left alone.
    if (levelLine.rfind(kOpening, 0) == 0)
        levelLine.erase(0, kOpening.size());
    const char* how = multiplied       ? " with the multiplier"
                      : advertGaveNone ? " (the rewarded advert paid nothing)"
                                       : "";
    return engine::Format("autoplay: mission {0} of {1}: {2}; claimed {3}{4}, cash {5} -> {6}",
                          index, wanted, levelLine, Credited(), how, cashBefore, cashAfter);
}

int MenuRun::Stars() const {
    int stars = 0;
    for (const MissionPlayed& mission : played)
        stars += mission.level.stars;
    return stars;
}

std::string MenuRun::Summary() const {
    // Spans the first mission's start to the last one's end; the check keeps front and back off an
    // empty list.
    const int before = played.empty() ? 0 : played.front().cashBefore;
    const int after = played.empty() ? 0 : played.back().cashAfter;
    const std::string cash =
        played.empty() ? "no cash read" : engine::Format("cash {0} -> {1}", before, after);
    return engine::Format(
        "autoplay: {0} of {1} missions completed through the menu: {2} stars, {3}",
        static_cast<int>(played.size()), wanted, Stars(), cash);
}

}  // namespace autoplay
