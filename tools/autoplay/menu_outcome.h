// MenuRun: how a run through the menu went, mission by mission, and its lines:
//   autoplay: mission 1 of 3: mission_01 completed: 3 stars, damage 0, 30.8 s of game time;
//             claimed 250, cash 0 -> 250
//   autoplay: mission 2 of 3 failed in phase result: no progress for 30 s, waiting for ...
//   autoplay: 3 of 3 missions completed through the menu: 9 stars, cash 0 -> 820
#pragma once

#include <string>
#include <vector>

#include "tools/autoplay/outcome.h"

namespace autoplay {

// The steps of a run through the menu; a level's own phases are the level player's.
enum class MenuPhase { Menu, Missions, Level, Result, Collect, Welcome };
const char* MenuPhaseName(MenuPhase phase);

struct MissionPlayed {
    int card = 0;                 // the number on the mission card tapped (0: the welcome's play)
    Outcome level;                // how the level went
    bool multiplied = false;      // the multiplied reward was taken (a rewarded advert)
    bool advertGaveNone = false;  // the advert asked for paid nothing: the plain reward taken
    int cashBefore = 0;           // the menu's balance when the card was tapped
    int cashAfter = 0;            // and once the reward had landed and the menu was back

    int Credited() const { return cashAfter - cashBefore; }
    // INDEX counts from 1, of WANTED.
    std::string Line(int index, int wanted) const;
};

struct MenuRun {
    int wanted = 0;  // missions to play in a row
    std::vector<MissionPlayed> played;
    bool decided = false;
    bool completed = false;
    std::string failure;  // the failure line

    int Stars() const;
    std::string Summary() const;
    int ExitCode() const { return decided && completed ? 0 : 1; }
};

}  // namespace autoplay
