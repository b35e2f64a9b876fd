// The cranequay command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/sdk/desktop_adverts.h"

namespace app {

struct Options {
    bool headless = false;
    bool help = false;
    bool version = false;
    bool checkData = false;
    bool autoplay = false;  // the autoplay player plays the level scene, or from the menu
    // Missions played in a row from the menu (--autoplay without --scene; 1 when not given).
    std::optional<int> missions;
    bool autoplayRewarded = false;  // the player takes the multiplied reward (an advert)
    std::string scene;
    std::optional<int> frames;
    std::optional<float> seconds;
    std::string prefsPath;
    uint64_t seed = 1;
    bool seedGiven = false;  // --seed was on the command line (a replay refuses another seed)
    std::optional<std::pair<int, int>> windowSize;  // points; unset: the window's default
    std::string screenshotPath;
    std::string eventsPath;
    std::string dumpPath;
    std::string logPath;
    std::string assetsDir;  // empty: the game's own assets folder
    // How adverts end; unset: the run's default (AdvertsModeFor).
    std::optional<engine::sdk::DesktopAdvertsMode> ads;
    std::string recordPath;  // --record: write every frame's input here
    std::string replayPath;  // --replay: play this recording instead of live input
};

// Parses ARGS (without the program name). On a bad flag or value returns nullopt and
// sets ERROR to one line saying what was wrong.
std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string* error);
const char* Usage();

// The advert mode of a run: --ads if given, else one that never waits for a person (and
// never for the autoplay player, which sits through no advert card).
engine::sdk::DesktopAdvertsMode AdvertsModeFor(const Options& options);

}  // namespace app
