// Where a copy of the executable outside its build folder finds its assets: the folder
// "assets" beside it, or --assets DIR (relative to the working folder), which wins; with
// neither it stops at once saying what to do, never falling back on the checkout.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "game/game_fixture.h"
#include "support/run_process.h"
#include "support/temp_assets.h"

namespace {

namespace fs = std::filesystem;

bool Has(const cqtest::ProcessResult& result, const std::string& text) {
    return result.output.find(text) != std::string::npos;
}

void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// The smallest assets folder the game starts on; its first scene holds one object named
// MARKER, so a dump tells which folder a run played.
void WriteAssets(const fs::path& dir, const std::string& marker) {
    WriteFile(dir / "build.json", R"({"scenes": ["start", "garage", "level_0"]})");
    WriteFile(dir / "scenes/start.json", R"({"objects": [{"name": ")" + marker + R"("}]})");
    WriteFile(dir / "scenes/garage.json", R"({"objects": []})");
    WriteFile(dir / "scenes/level_0.json", R"({"objects": []})");
    WriteFile(dir / "resources/GameData.json",
              nlohmann::json{{"type", "GameData"}, {"data", gametest::GoodGameData(0)}}.dump(2));
}

// The built executable linked (not copied: it is large) into a folder of its own.
class ExecutableElsewhere : public ::testing::Test {
  public:
    std::string folder = cqtest::MakeTempDir("cq-exe-alone");
    std::string work = cqtest::MakeTempDir("cq-exe-work");

    void SetUp() override {
        std::error_code failure;
        fs::create_hard_link(CQ_CRANEQUAY_PATH, folder + "/cranequay", failure);
        if (failure)
            fs::copy_file(CQ_CRANEQUAY_PATH, folder + "/cranequay");
    }
    ~ExecutableElsewhere() override {
        fs::remove_all(folder);
        fs::remove_all(work);
    }

    cqtest::ProcessResult Run(std::vector<std::string> extra) const {
        std::vector<std::string> args = {"--headless", "--frames", "3",        "--prefs",
                                         "p.db",       "--dump",   "dump.json"};
        args.insert(args.end(), extra.begin(), extra.end());
        return Launch(std::move(args));
    }
    // The events file goes to a user data folder of the test's own.
    cqtest::ProcessResult Launch(std::vector<std::string> args) const {
        return cqtest::RunProgram(
            {folder + "/cranequay", std::move(args), work, {{"XDG_DATA_HOME", work + "/data"}}});
    }
    std::string Dumped() const {
        std::ifstream file(work + "/dump.json");
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
};

TEST_F(ExecutableElsewhere, WithoutUsableAssetsBesideItItSaysWhatToDo) {
    const std::string beside = folder + "/assets";
    struct Case {
        const char* what;
        bool plainFile;  // a file named "assets" in place of the folder
        std::string expected;
    };
    const Case cases[] = {
        {"no folder", false,
         "cranequay: the assets folder '" + beside +
             "' was not found beside the executable; reinstall or pass --assets DIR"},
        {"a file", true,
         "cranequay: the assets folder '" + beside +
             "' beside the executable is a file, not a folder; reinstall or pass --assets DIR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(beside);
        if (c.plainFile)
            std::ofstream(beside) << "x";
        for (bool check : {false, true}) {
            cqtest::ProcessResult result = check ? Launch({"--check-data"}) : Run({});
            EXPECT_EQ(result.exitCode, 2);
            EXPECT_TRUE(Has(result, c.expected)) << result.output;
        }
    }
    EXPECT_FALSE(fs::exists(work + "/p.db") || fs::exists(work + "/data"))
        << "a run that cannot start wrote its store or events";
}

TEST_F(ExecutableElsewhere, PlaysTheAssetsBesideItUnlessAFolderIsGiven) {
    WriteAssets(folder + "/assets", "BesideMarker");
    cqtest::ProcessResult beside = Run({});
    ASSERT_EQ(beside.exitCode, 0) << beside.output;
    EXPECT_NE(Dumped().find("BesideMarker"), std::string::npos);

    WriteAssets(work + "/designer", "GivenMarker");
    cqtest::ProcessResult given = Run({"--assets", "designer"});
    ASSERT_EQ(given.exitCode, 0) << given.output;
    std::string dumped = Dumped();
    EXPECT_NE(dumped.find("GivenMarker"), std::string::npos);
    EXPECT_EQ(dumped.find("BesideMarker"), std::string::npos);
}

}  // namespace
