// The autoplay player through the menu, from the splash on a fresh store: three missions in
// a row (the garage's welcome for the first two, a card for the third; each level, claim and
// cash landing), and the multiplied reward with its advert watched or closed early. What the player
// says it was credited is checked against the mission's reward in the shipped GameData and against
// the store the run left.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/prefs/player_prefs.h"
#include "support/run_process.h"
#include "support/temp_assets.h"

namespace {

struct Played {
    int index = 0;
    std::string scene;
    int damage = 0;
    int claimed = 0;
    std::string how;  // "", " with the multiplier" or the advert's note
    int before = 0;
    int after = 0;
};

std::vector<Played> MissionLines(const std::string& output) {
    static const std::regex line(
        R"(autoplay: mission (\d+) of \d+: (\S+) completed: \d+ stars?, damage (\d+), )"
        R"([0-9.]+ s of game time; claimed (\d+)([^,]*), cash (\d+) -> (\d+))");
    std::vector<Played> played;
    for (auto it = std::sregex_iterator(output.begin(), output.end(), line);
         it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        played.push_back({std::stoi(m[1]), m[2], std::stoi(m[3]), std::stoi(m[4]), m[5],
                          std::stoi(m[6]), std::stoi(m[7])});
    }
    return played;
}

// The plain reward of the shipped mission SCENE finished with DAMAGE: its cash, less the
// damage's share, or 50 more when undamaged.
int PlainReward(const std::string& scene, int damage) {
    const std::string path = std::string(CQ_ASSETS_DIR) + "/resources/GameData.json";
    const nlohmann::json data = nlohmann::json::parse(std::ifstream(path));
    for (const nlohmann::json& mission : data["data"]["allClassicMissions"]) {
        if (mission["sceneName"] != scene)
            continue;
        const int cash = mission["cash"];
        if (damage == 0)
            return cash + 50;
        return cash - static_cast<int>(static_cast<float>(damage) / 100.0f * cash);
    }
    ADD_FAILURE() << "GameData lists no mission " << scene;
    return -1;
}

class MenuAutoplay : public ::testing::Test {
  public:
    const std::string work = cqtest::MakeTempDir("cq-menuplay");
    const std::string store = work + "/prefs.db";
    ~MenuAutoplay() override { std::filesystem::remove_all(work); }

    cqtest::ProcessResult Run(std::vector<std::string> more) const {
        std::vector<std::string> args = {"--headless", "--autoplay", "--prefs",
                                         store,        "--events",   work + "/events.jsonl"};
        args.insert(args.end(), more.begin(), more.end());
        return cqtest::RunCranequay(args);
    }
    int StoredInt(const char* key) const {
        engine::PlayerPrefs prefs(store);
        return prefs.GetInt(key, -1);
    }
};

TEST_F(MenuAutoplay, ThreeMissionsInARowFromTheSplashOnAFreshStore) {
    const cqtest::ProcessResult result = Run({"--missions", "3"});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const std::vector<Played> played = MissionLines(result.output);
    ASSERT_EQ(played.size(), 3u) << result.output;
    const char* scenes[] = {"mission_01", "mission_02", "mission_03"};
    for (size_t i = 0; i < played.size(); ++i) {
        SCOPED_TRACE(scenes[i]);
        EXPECT_EQ(played[i].index, static_cast<int>(i) + 1);
        EXPECT_EQ(played[i].scene, scenes[i]) << "the next mission is the one after the last";
        EXPECT_EQ(played[i].how, "");
        EXPECT_EQ(played[i].claimed, PlainReward(played[i].scene, played[i].damage));
        EXPECT_EQ(played[i].after - played[i].before, played[i].claimed);
        if (i > 0) {
            EXPECT_EQ(played[i].before, played[i - 1].after) << "cash moved between missions";
        }
    }
    EXPECT_EQ(StoredInt("GameCash"), played.back().after) << "the stored balance is the shown one";
    EXPECT_EQ(StoredInt("CurrentClassicMissionNo"), 3);
    // A new player: missions 1 and 2 were started from the garage's welcome, in its order.
    size_t at = 0;
    for (const char* step : {"BuyFirstTruck", "OnFirstPlay1", "CleanTheTruck", "OnFirstPlay2"}) {
        at = result.output.find(std::string("->Design: ") + step, at);
        EXPECT_NE(at, std::string::npos) << step << " in the welcome's order";
    }
    EXPECT_NE(result.output.find("autoplay: 3 of 3 missions completed through the menu: "),
              std::string::npos)
        << result.output;
}

struct Rewarded {
    const char* name;
    const char* ads;
    bool multiplied;  // false: the advert paid nothing and the plain reward was taken
};

class MenuAutoplayRewarded : public MenuAutoplay, public ::testing::WithParamInterface<Rewarded> {};

TEST_P(MenuAutoplayRewarded, CreditsTheMultipliedRewardOnlyWhenTheAdvertPays) {
    const Rewarded& c = GetParam();
    const cqtest::ProcessResult result =
        Run({"--missions", "1", "--autoplay-rewarded", "--ads", c.ads});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const std::vector<Played> played = MissionLines(result.output);
    ASSERT_EQ(played.size(), 1u) << result.output;
    const Played& mission = played.front();
    const int plain = PlainReward(mission.scene, mission.damage);
    if (c.multiplied) {
        EXPECT_EQ(mission.how, " with the multiplier");
        EXPECT_GE(mission.claimed, static_cast<int>(plain * 1.2f));
        EXPECT_LE(mission.claimed, static_cast<int>(plain * 1.5f));
    } else {
        EXPECT_EQ(mission.how, " (the rewarded advert paid nothing)");
        EXPECT_EQ(mission.claimed, plain);
    }
    EXPECT_EQ(mission.after - mission.before, mission.claimed);
    EXPECT_EQ(StoredInt("GameCash"), mission.after) << "credited once, and stored";
}

INSTANTIATE_TEST_SUITE_P(Adverts, MenuAutoplayRewarded,
                         ::testing::Values(Rewarded{"Watched", "watch", true},
                                           Rewarded{"ClosedEarly", "close", false}),
                         [](const ::testing::TestParamInfo<Rewarded>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
