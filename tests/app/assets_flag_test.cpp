// --assets DIR: the run and the data check work on another assets folder (here a small
// fixture), and a folder that cannot be used is refused at start.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "game/game_fixture.h"
#include "support/run_process.h"
#include "support/temp_assets.h"

namespace {

// The smallest folder the game starts on: designer data, its scenes and a first scene holding
// one marked object. It lists no classic mission: --check-data holds a mission's scene to a
// whole playable level (tests/game/data/mission_check_test.cpp), which this folder is not.
class AssetsFlag : public ::testing::Test {
  public:
    // GoogleTest builds a new fixture object for each test, so a test may spoil or delete these
    // files without affecting the next one.
    cqtest::TempAssets assets;
    // Holds what the runs write (store, dump, screenshot), apart from the assets, so that the data
    // check does not meet these files.
    std::string work = cqtest::MakeTempDir("cq-assets-run");

    // Writes five files: the build list, three scenes and the designer data.
    // CheckDataChecksThatFolder expects exactly this number in the success message, so a file
    // added here changes that text too. The order in build.json matters as well: "start" comes
    // first and is the scene a plain run loads.
    AssetsFlag() {
        assets.Write("build.json", R"({"scenes": ["start", "garage", "level_0"]})");
        assets.Write("scenes/start.json", R"({"objects": [{"name": "FixtureMarker"}]})");
        assets.Write("scenes/garage.json", R"({"objects": []})");
        assets.Write("scenes/level_0.json", R"({"objects": []})");
        assets.Write(
            "resources/GameData.json",
            nlohmann::json{{"type", "GameData"}, {"data", gametest::GoodGameData(0)}}.dump(2));
    }
    ~AssetsFlag() override { std::filesystem::remove_all(work); }

    // EXTRA goes after the fixed arguments. A test may therefore repeat a flag, as
    // ARefusedSceneEndsTheRunWithItsReason does with --frames 120, and relies on the later value
    // replacing the 3 given here.
    cqtest::ProcessResult Run(std::vector<std::string> extra) const {
        std::vector<std::string> args = {"--headless",   "--frames", "3",         "--prefs",
                                         work + "/p.db", "--assets", assets.Dir()};
        args.insert(args.end(), extra.begin(), extra.end());
        return cqtest::RunCranequay(args);
    }
    // The check takes no frame count and no store: it reads the folder and exits.
    cqtest::ProcessResult CheckData() const {
        return cqtest::RunCranequay({"--check-data", "--assets", assets.Dir()});
    }
};

bool Has(const cqtest::ProcessResult& result, const std::string& text) {
    return result.output.find(text) != std::string::npos;
}

TEST_F(AssetsFlag, TheRunPlaysTheFoldersFirstScene) {
    const std::string dump = work + "/dump.json";
    cqtest::ProcessResult result = Run({"--dump", dump});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_TRUE(Has(result, "scene loaded: start")) << result.output;
    // The marker is searched for in the dump's whole text, so the test does not depend on where
    // the dump keeps its objects. The name occurs only in this folder's start scene, which shows
    // that the scene came from here.
    nlohmann::json state = nlohmann::json::parse(std::ifstream(dump));
    EXPECT_NE(state.dump().find("FixtureMarker"), std::string::npos);
}

TEST_F(AssetsFlag, CheckDataChecksThatFolder) {
    cqtest::ProcessResult clean = CheckData();
    EXPECT_EQ(clean.exitCode, 0) << clean.output;
    EXPECT_TRUE(Has(clean, "all 5 asset files are valid")) << clean.output;

    // The folder has just passed the check, so the failure below can come only from this scene,
    // whose collider has a radius of 0.
    assets.Write("scenes/garage.json", R"({"objects": [{"name": "Box", "components": [
        {"type": "SphereCollider", "radius": 0}]}]})");
    cqtest::ProcessResult bad = CheckData();
    EXPECT_EQ(bad.exitCode, 1);
    // The message has to lead a designer to the spot: full file path, object name, then component
    // and field.
    EXPECT_TRUE(Has(bad, assets.Dir() + "/scenes/garage.json: object 'Box', SphereCollider.radius"))
        << bad.output;
}

TEST_F(AssetsFlag, CheckDataFailsWithoutTheDesignerData) {
    // Everything else in the folder stays valid, so the messages below are about this one file.
    std::filesystem::remove(assets.Dir() + "/resources/GameData.json");
    cqtest::ProcessResult check = CheckData();
    EXPECT_EQ(check.exitCode, 1) << check.output;
    EXPECT_TRUE(Has(check, "no data asset 'GameData' (expected the file " + assets.Dir() +
                               "/resources/GameData.json)"))
        << check.output;
    EXPECT_TRUE(Has(check, "the game does not start without it")) << check.output;
    EXPECT_TRUE(Has(check, R"(add it as {"type": "GameData", "data": {...}})")) << check.output;

    // The same folder as the run sees it: start-up refuses it.
    cqtest::ProcessResult run = Run({});
    // Exit code 1, as from the check: the folder itself is usable but its content is not. A folder
    // that cannot be used at all gives 2, see AFolderThatCannotBeUsedIsRefusedAtStart.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(Has(run, "resources/GameData.json is missing or malformed")) << run.output;
}

TEST_F(AssetsFlag, TheFoldersFontsAreFoundByTheCheckAndTheRun) {
    std::filesystem::create_directories(assets.Dir() + "/fonts");
    // The font is copied under a name of the test's own, so "FixtureFace" can be found only
    // through this folder. copy_file throws when the source font is not installed, which fails the
    // test at this line.
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                               assets.Dir() + "/fonts/FixtureFace.ttf");
    assets.Write("scenes/level_0.json", R"({"objects": [
        {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
        {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
         "children": [{"name": "Label", "components": [
            {"type": "RectTransform", "sizeDelta": [600, 200]},
            {"type": "Text", "text": "Quay", "font": "FixtureFace"}]}]}]})");
    cqtest::ProcessResult check = CheckData();
    EXPECT_EQ(check.exitCode, 0) << check.output;

    // The label is in level_0, which is not the first scene, so the run has to be sent there with
    // --scene.
    cqtest::ProcessResult run = Run({"--scene", "level_0", "--screenshot", work + "/shot.png"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(Has(run, "scene loaded: level_0")) << run.output;
    // A missing message proves something only if the label's scene was reached, which the line
    // above makes sure of.
    EXPECT_FALSE(Has(run, "FixtureFace' not found")) << run.output;
}

TEST_F(AssetsFlag, AFolderThatCannotBeUsedIsRefusedAtStart) {
    std::ofstream(work + "/plain_file") << "x";
    const std::string missing = work + "/no_such_folder";
    // The first text is matched with its path, the second only by its reason.
    const std::pair<std::string, std::string> cases[] = {
        {missing, "the assets folder '" + missing + "' given with --assets does not exist"},
        {work + "/plain_file", "is a file, not a folder"},
    };
    for (const auto& [dir, expected] : cases) {
        SCOPED_TRACE(dir);
        // The data check and the normal run must both refuse the folder, with the same text and
        // the same exit code 2.
        for (bool check : {false, true}) {
            cqtest::ProcessResult result =
                check ? cqtest::RunCranequay({"--check-data", "--assets", dir})
                      : cqtest::RunCranequay({"--headless", "--frames", "1", "--prefs",
                                              work + "/p.db", "--assets", dir});
            EXPECT_EQ(result.exitCode, 2);
            EXPECT_TRUE(Has(result, "cranequay: ")) << result.output;
            EXPECT_TRUE(Has(result, expected)) << result.output;
        }
    }
}

TEST_F(AssetsFlag, ARefusedSceneEndsTheRunWithItsReason) {
    const std::string bad = R"({"objects": [{"name": "Ball", "components": [
        {"type": "SphereCollider", "radius": 0}]}]})";
    // The first scene, and one the game loads later: the splash goes on to the next scene in
    // build order after half a second.
    struct Case {
        std::string badScene;
        std::string startScene;
    };
    // In the first case the bad scene is the start scene itself, so its startScene text is
    // overwritten before the run. In the second the run starts well on a splash and meets the bad
    // scene, "garage", as the next in build order.
    const Case cases[] = {{"start", R"({"objects": [{"name": "FixtureMarker"}]})"},
                          {"garage", R"({"objects": [{"name": "Splash", "components": [
                              {"type": "SplashController"}]}]})"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.badScene);
        // This must come before the bad scene is written: when badScene is "start" both writes go
        // to the same file and the later one has to win.
        assets.Write("scenes/start.json", c.startScene);
        assets.Write("scenes/" + c.badScene + ".json", bad);
        // At the headless step of 1/60 s, 120 frames are 2 s, well past the half second the splash
        // waits. The 3 frames Run gives by default would end before the second scene loads.
        cqtest::ProcessResult result = Run({"--frames", "120"});
        EXPECT_EQ(result.exitCode, 1) << result.output;
        EXPECT_TRUE(Has(result, "cranequay: scene '" + c.badScene +
                                    "' was refused: " + assets.Dir() + "/scenes/" + c.badScene +
                                    ".json: object 'Ball', SphereCollider.radius"))
            << result.output;
        // Puts a valid empty scene back, so that the next case has only its own bad scene in the
        // folder.
        assets.Write("scenes/" + c.badScene + ".json", R"({"objects": []})");
    }
}

TEST_F(AssetsFlag, HelpNamesTheFlag) {
    cqtest::ProcessResult result = cqtest::RunCranequay({"--help"});
    EXPECT_TRUE(Has(result, "--assets DIR")) << result.output;
}

}  // namespace
