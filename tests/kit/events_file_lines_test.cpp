// A run with the kit's managers (the shipped prefab) on the desktop stand-ins: what a level
// start and completion leave in the events file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/data/scene_builder.h"
#include "engine/platform/sdk/desktop_sdk.h"
#include "engine/prefs/player_prefs.h"
#include "kit/analytics/analytics_manager.h"
#include "kit/utils/kite_services.h"
#include "support/temp_assets.h"

namespace {

using engine::sdk::OrderedJson;
using Game::Scripts::Analytics::AnalyticsManager;

// Returns an empty list if the file cannot be opened, so a run that wrote nothing fails in the
// comparison.
std::vector<std::string> Lines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

// Backend and event of each line.
std::vector<std::string> Summary(const std::vector<std::string>& lines) {
    // Reduces each line to "backend event", leaving out times and values, so the whole run can be
    // compared as one ordered list. A line that is not valid JSON throws and fails the test.
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        OrderedJson json = OrderedJson::parse(line);
        out.push_back(json["backend"].get<std::string>() + " " + json["event"].get<std::string>());
    }
    return out;
}

TEST(KitEventsFile, LevelStartAndCompleteOnTheDesktopStandIns) {
    std::string dir = cqtest::MakeTempDir("kit_events");
    std::string path = dir + "/events.jsonl";
    {
        // An empty in-memory store makes this a first run, which is why the first-enter event
        // appears and level 1 still counts as a new milestone.
        engine::PlayerPrefs prefs(engine::PlayerPrefs::kInMemory);
        engine::Engine engine;
        engine.prefs = &prefs;
        std::string error;
        auto backends = engine::sdk::MakeDesktopSdk({path, false}, engine.time, &error);
        ASSERT_TRUE(backends) << error;
        engine.AddModule<engine::sdk::SdkServices>(std::move(*backends));
        // Bound before the prefab is created, because its components look for the engine through
        // the kit's services.
        Kite::ServicesBinding binding(engine);
        engine.scenes.CreateScene("level");
        ASSERT_NE(engine::SceneBuilder::InstantiatePrefab(engine, "kit/kite_managers"), nullptr);

        engine.Step();
        AnalyticsManager::TrackLevelStart(1);
        // Long enough for the half-second advert fill, which puts the advert lines between the
        // level's start and its completion. It also sets the time difference checked at the end.
        engine.RunSeconds(1);
        AnalyticsManager::TrackLevelComplete(1);
        // Quitting is announced explicitly, and this produces the last line of the file.
        engine.SendApplicationQuit();
    }
    // Read after the block has ended, when the engine and its backends are gone and the file is
    // fully written.
    std::vector<std::string> lines = Lines(path);
    EXPECT_EQ(Summary(lines), (std::vector<std::string>{
                                  "game_analytics Game:FirstGameEnter",
                                  "game_analytics level_1_started",
                                  // the kit's advert units fill half a second after start-up
                                  "adverts interstitial_loaded",
                                  "adverts rewarded_loaded",
                                  "game_analytics ad_rewarded_loaded:",
                                  "game_analytics level_1_complete",
                                  "attribution level_1_complete",
                                  "game_analytics Game:PlayerHasLeftTheGame",
                              }));
    // Stops the test before the reads at indexes 1 and 5 if lines are missing.
    ASSERT_EQ(lines.size(), 8u);
    // Compares the text up to the time field, which is then checked separately as a number.
    EXPECT_EQ(lines[1].substr(0, lines[1].find(",\"time\"")),
              R"({"backend":"game_analytics","event":"level_1_started","values":{})");
    double started = OrderedJson::parse(lines[1])["time"].get<double>();
    double completed = OrderedJson::parse(lines[5])["time"].get<double>();
    // The times are compared by their difference, so the moment of the first frame does not
    // matter. The tolerance absorbs the rounding of summed frame times.
    EXPECT_NEAR(completed - started, 1.0, 1e-3) << "stamped with game time";
    std::filesystem::remove_all(dir);
}

}  // namespace
