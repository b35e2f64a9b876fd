// The installed game: `cmake --install` puts the executable and its assets in one folder that
// runs from any working folder, reads the assets beside itself (not the checkout's) and keeps
// the player's store and events in the user's data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/run_process.h"
#include "support/temp_assets.h"

namespace {

namespace fs = std::filesystem;

bool Has(const cqtest::ProcessResult& result, const std::string& text) {
    return result.output.find(text) != std::string::npos;
}

// This build installed into a fresh folder, run from another folder with its own user data.
class InstalledGame : public ::testing::Test {
  public:
    std::string prefix = cqtest::MakeTempDir("cq-installed");
    std::string elsewhere = cqtest::MakeTempDir("cq-working");
    std::string userData = cqtest::MakeTempDir("cq-user-data");

    void SetUp() override {
        cqtest::ProcessResult install = cqtest::RunProgram(
            {CQ_CMAKE_COMMAND, {"--install", CQ_BUILD_TREE, "--prefix", prefix}, "", {}});
        ASSERT_EQ(install.exitCode, 0) << install.output;
    }
    ~InstalledGame() override {
        for (const std::string& dir : {prefix, elsewhere, userData})
            fs::remove_all(dir);
    }

    cqtest::ProcessResult Run(std::vector<std::string> args) const {
        return cqtest::RunProgram({prefix + "/cranequay",
                                   std::move(args),
                                   elsewhere,
                                   {{"XDG_DATA_HOME", userData}, {"HOME", userData + "/home"}}});
    }
};

TEST_F(InstalledGame, RunsFromAnotherFolderWithTheStoreAndEventsInTheUsersDataFolder) {
    EXPECT_TRUE(fs::is_regular_file(prefix + "/cranequay"));
    EXPECT_TRUE(fs::is_regular_file(prefix + "/assets/build.json"));

    // A relative path on the command line stays relative to the working folder.
    cqtest::ProcessResult run = Run({"--headless", "--frames", "120", "--dump", "end.json"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    size_t splash = run.output.find("scene loaded: splash");
    ASSERT_NE(splash, std::string::npos) << run.output;
    EXPECT_NE(run.output.find("scene loaded: main", splash), std::string::npos) << run.output;

    EXPECT_TRUE(fs::is_regular_file(userData + "/cranequay/prefs.db"));
    EXPECT_TRUE(fs::is_regular_file(userData + "/cranequay/events.jsonl"));
    EXPECT_FALSE(fs::exists(userData + "/home")) << "the data went past XDG_DATA_HOME";
    // The working folder holds what was asked for there and nothing else.
    std::vector<std::string> written;
    for (const fs::directory_entry& entry : fs::directory_iterator(elsewhere))
        written.push_back(entry.path().filename().string());
    EXPECT_EQ(written, std::vector<std::string>{"end.json"});
}

TEST_F(InstalledGame, ChecksAndPlaysTheAssetsBesideItNotTheCheckouts) {
    cqtest::ProcessResult clean = Run({"--check-data"});
    EXPECT_EQ(clean.exitCode, 0) << clean.output;  // every asset the game needs was installed

    const std::string garage = prefix + "/assets/scenes/garage.json";
    std::ofstream(garage) << R"({"objects": [{"name": "Box", "components": [
        {"type": "SphereCollider", "radius": 0}]}]})";
    cqtest::ProcessResult spoiled = Run({"--check-data"});
    EXPECT_EQ(spoiled.exitCode, 1) << spoiled.output;
    EXPECT_TRUE(Has(spoiled, garage + ": object 'Box', SphereCollider.radius")) << spoiled.output;
}

}  // namespace
