// The cranequay executable as tests, scripts and people call it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/application_info.h"
#include "support/run_process.h"
#include "support/temp_assets.h"

namespace {

// Starts the built executable with different arguments and checks its exit code and printed text.
// Bad arguments give 2 with the usage text, a scene that does not exist gives 1, and a good run
// gives 0. Tests that play the game pass a store inside a TempDir, so they neither read nor change
// a store kept elsewhere.
struct TempDir {
    std::string path = cqtest::MakeTempDir("cq-app");
    ~TempDir() { std::filesystem::remove_all(path); }
};

TEST(Cranequay, BadArgumentsPrintUsageAndExitTwo) {
    // Covers an unknown flag, flags without their value, values that are not numbers, and numbers
    // or sizes out of range. These runs name no store, since they have to stop at the arguments.
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"--frames"},
        {"--frames", "0"},
        {"--frames", "ten"},
        {"--seconds", "-1"},
        {"--seed", "x"},
        {"--screenshot", "a.png"},  // needs --frames
        {"--window", "1080"},
        {"--window", "10x10"},
        {"--window", "wide"},
        {"--ads"},
        {"--ads", "sometimes"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args.front());
        cqtest::ProcessResult result = cqtest::RunCranequay(args);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_NE(result.output.find("usage: cranequay"), std::string::npos);
    }
}

TEST(Cranequay, UnknownSceneExitsOneWithAMessage) {
    TempDir dir;
    auto result = cqtest::RunCranequay(
        {"--headless", "--frames", "1", "--prefs", dir.path + "/p.db", "--scene", "no_such_scene"});
    // The command line is well formed here, so the code is 1 and not the 2 of a usage error.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.output.find("unknown scene 'no_such_scene'"), std::string::npos);
}

TEST(Cranequay, HeadlessRunDumpsItsEndState) {
    TempDir dir;
    std::string dump = dir.path + "/dump.json";
    auto result = cqtest::RunCranequay(
        {"--headless", "--frames", "5", "--prefs", dir.path + "/p.db", "--dump", dump});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    nlohmann::json state = nlohmann::json::parse(std::ifstream(dump));
    // The frame counter in the dump equals the number asked for, so the dump is taken after the
    // last frame.
    EXPECT_EQ(state["frame"], 5);
    ASSERT_FALSE(state["scenes"].empty());
    EXPECT_TRUE(state.contains("prefs"));
    EXPECT_NE(result.output.find("scene loaded:"), std::string::npos);
}

TEST(Cranequay, VersionIsTheBuildsOwn) {
    auto result = cqtest::RunCranequay({"--version"});
    EXPECT_EQ(result.exitCode, 0);
    // The whole output is compared, so --version may print nothing but this line.
    EXPECT_EQ(result.output, "cranequay " + std::string(engine::Application::Version()) + "\n");
    // An empty version would still pass the comparison above, because both sides use the same
    // function.
    EXPECT_NE(engine::Application::Version().find('.'), std::string_view::npos);
}

TEST(Cranequay, CheckDataPassesOnShippedAssets) {
    auto result = cqtest::RunCranequay({"--check-data"});
    EXPECT_EQ(result.exitCode, 0) << result.output;
}

}  // namespace
