// The sweep: every mission of the shipped designer data, played to its end by the autoplay
// player, first as a new player and then again as the same player coming back. A mission
// it cannot complete with at least one star fails, naming the mission and the phase; each
// run prints its stars, damage and game time. The list is read from the shipped GameData
// when the program starts, so a new mission joins by itself.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/crane/control_selection.h"
#include "tests/tools/autoplay/autoplay_fixture.h"

namespace {

// The scene names of GameData.allClassicMissions, in order; one entry saying what is wrong
// when the file cannot be read that way.
std::vector<std::string> ShippedMissions() {
    const std::string path = std::string(CQ_ASSETS_DIR) + "/resources/GameData.json";
    std::ifstream file(path);
    const nlohmann::json data = nlohmann::json::parse(file, nullptr, false);
    std::vector<std::string> scenes;
    if (data.is_discarded() || !data.contains("data") ||
        !data["data"].contains("allClassicMissions") ||
        !data["data"]["allClassicMissions"].is_array())
        return {"unreadable: " + path + " holds no data.allClassicMissions list"};
    for (const nlohmann::json& mission : data["data"]["allClassicMissions"]) {
        if (!mission.contains("sceneName") || !mission["sceneName"].is_string())
            return {"unreadable: a mission in " + path + " has no sceneName"};
        scenes.push_back(mission["sceneName"].get<std::string>());
    }
    if (scenes.empty())
        return {"unreadable: " + path + " lists no mission"};
    return scenes;
}

class MissionSweep : public autoplaytest::AutoplayTest,
                     public ::testing::WithParamInterface<std::string> {};

// Played as a new player, then the game started again on the store that run left: a player
// coming back, who has chosen their controls and seen every hint, and so drives off sooner.
TEST_P(MissionSweep, CompletedWithAtLeastOneStarFreshAndAgain) {
    const std::string& scene = GetParam();
    ASSERT_EQ(scene.rfind("unreadable: ", 0), std::string::npos) << scene;
    const autoplay::Outcome fresh = Play(scene);
    std::printf("[ sweep    ] new player: %s\n", fresh.Line().c_str());
    EXPECT_TRUE(fresh.completed) << "new player: " << fresh.Line();
    EXPECT_GE(fresh.stars, 1) << "new player: " << fresh.Line();
    ASSERT_TRUE(Stored(game::ControlSelection::kControlsKey))
        << "the first run left no chosen controls, so the second would not be a returning "
           "player's";

    const autoplay::Outcome again = Play(scene);
    std::printf("[ sweep    ] returning player: %s\n", again.Line().c_str());
    EXPECT_TRUE(again.completed) << "returning player: " << again.Line();
    EXPECT_GE(again.stars, 1) << "returning player: " << again.Line();
}

INSTANTIATE_TEST_SUITE_P(Shipped, MissionSweep, ::testing::ValuesIn(ShippedMissions()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name;
                             for (char c : info.param)
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

}  // namespace
