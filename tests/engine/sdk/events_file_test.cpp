// The desktop stand-ins: one JSON line per event in the events file, lifecycle calls in the
// log only, and a clear refusal of a path that cannot be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/sdk/desktop_sdk.h"
#include "engine/platform/sdk/events_file.h"
#include "support/run_process.h"
#include "support/temp_assets.h"

namespace {

using engine::sdk::OrderedJson;

// Parses each line by itself, so a line that is not complete JSON throws and fails the test. A
// file that cannot be opened gives an empty list, just like an empty file.
std::vector<OrderedJson> ReadLines(const std::string& path) {
    std::vector<OrderedJson> lines;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);)
        lines.push_back(OrderedJson::parse(line));
    return lines;
}

class EventsFileTest : public ::testing::Test {
  protected:
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The desktop back-ends on ENGINE, writing to the test's file.
    engine::sdk::SdkServices& Install() {
        // A failure is reported with EXPECT because the ASSERT macros return without a value and
        // cannot be used in a function that returns a reference.
        std::string error;
        engine::sdk::DesktopSdkOptions options{path, false};
        auto backends = engine::sdk::MakeDesktopSdk(options, engine.time, &error);
        EXPECT_TRUE(backends) << error;
        return engine.AddModule<engine::sdk::SdkServices>(std::move(*backends));
    }

    std::string dir = cqtest::MakeTempDir("sdk_events");
    // Built from dir, which must therefore be declared first. No test creates the "nested" folder,
    // so opening the file has to create it.
    std::string path = dir + "/nested/events.jsonl";
    engine::Engine engine;
};

TEST_F(EventsFileTest, EachEventIsOneLineWithBackendNameOrderedValuesAndGameTime) {
    engine::sdk::SdkServices& sdk = Install();
    sdk.GetGameAnalytics().Initialize();
    sdk.GetGameAnalytics().AddDesignEvent("level_1_started");
    // Steps are 1/60 s, so 30 of them move the game clock from 0.0 to the 0.5 expected on the
    // attribution line.
    engine.Step(30);  // half a second of game time
    sdk.GetAttribution().SendEvent("af_purchase", {{"zeta", "1"}, {"alpha", "2"}});
    sdk.GetGameAnalytics().AddBusinessEvent("USD", 4, "Cash - 2", "cash", "test receipt");

    std::vector<OrderedJson> lines = ReadLines(path);
    ASSERT_EQ(lines.size(), 3u) << "the start-up call is not an event";
    // Compares the raw text, which pins the order of the four keys and shows that an event without
    // values still writes an empty object.
    EXPECT_EQ(lines[0].dump(),
              R"({"backend":"game_analytics","event":"level_1_started","values":{},"time":0.0})");
    EXPECT_EQ(lines[1]["backend"], "attribution");
    // "zeta" was passed before "alpha" and must stay first: the values keep the caller's order
    // instead of being sorted by key.
    EXPECT_EQ(lines[1]["values"].dump(), R"({"zeta":"1","alpha":"2"})");
    EXPECT_NEAR(lines[1]["time"].get<double>(), 0.5, 1e-4);
    // The amount is written as the number 4, without quotes, while the other fields are strings.
    EXPECT_EQ(lines[2]["values"].dump(),
              R"({"currency":"USD","amount":4,"itemType":"Cash - 2","itemId":"cash",)"
              R"("cartType":"test receipt"})");
}

// Start-up calls carry keys and ids. The log may name the call but must not repeat its arguments,
// and the events file gets nothing.
TEST_F(EventsFileTest, LifecycleCallsAreLoggedWithoutTheirSecrets) {
    engine::sdk::SdkServices& sdk = Install();
    engine::LogCapture log;
    sdk.GetAttribution().SetIsDebug(true);
    sdk.GetAttribution().InitSdk("secret-dev-key", "id987", nullptr);
    sdk.GetPush().Initialize("0a1b2c3d-0000-4000-8000-123456789abc");
    EXPECT_TRUE(log.Contains("[SDK] attribution.InitSdk"));
    EXPECT_TRUE(log.Contains("[SDK] push.Initialize"));
    for (const engine::LogLine& line : log.lines) {
        // Every argument passed above is looked for, including the "true" given to SetIsDebug. For
        // the push id its first group is enough to notice it.
        for (const char* secret : {"secret-dev-key", "id987", "0a1b2c3d", "true"})
            EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
    }
    EXPECT_TRUE(ReadLines(path).empty());
}

// Each pass opens the same path again, as a new run of the game would. The first line must survive
// the second opening.
TEST_F(EventsFileTest, LaterRunsAppend) {
    for (int run = 0; run < 2; ++run) {
        std::string error;
        // The file object lives for one pass of the loop, so it is closed before the next pass
        // opens the path and before the lines are read back.
        auto file = engine::sdk::EventsFile::Open(path, &error);
        ASSERT_TRUE(file) << error;
        engine::sdk::SdkRecord record;
        record.backend = "game_analytics";
        record.name = "run_" + std::to_string(run);
        file->Write(record);
    }
    std::vector<OrderedJson> lines = ReadLines(path);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["event"], "run_1");
}

TEST_F(EventsFileTest, AnUnwritablePathIsRefusedWithWhatToDo) {
    // An ordinary file standing where the path needs a folder, so the events file cannot be
    // created beneath it.
    std::ofstream(dir + "/plain_file") << "x";
    std::string error;
    EXPECT_FALSE(engine::sdk::EventsFile::Open(dir + "/plain_file/events.jsonl", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(engine::sdk::EventsFile::Open(dir, &error)) << "a folder is not a file";
    // The message has to name the command-line option, so that the user knows which setting to
    // change.
    EXPECT_NE(error.find("--events"), std::string::npos) << error;
}

// The same refusal seen from outside: the whole program must exit with an error and say why,
// instead of running on without its events.
TEST(EventsFileApp, CranequayStopsOnAnEventsFileItCannotWrite) {
    std::string dir = cqtest::MakeTempDir("sdk_events_app");
    std::ofstream(dir + "/plain_file") << "x";
    // Preferences go into the temporary folder too, which keeps the run away from the user's own.
    // The two frames bound the run if the program fails to stop by itself.
    cqtest::ProcessResult result =
        cqtest::RunCranequay({"--headless", "--frames", "2", "--prefs", dir + "/prefs.db",
                              "--events", dir + "/plain_file/events.jsonl"});
    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.output.find("events"), std::string::npos) << result.output;
    std::filesystem::remove_all(dir);
}

TEST(EventsFileApp, CranequayCreatesTheEventsFileItIsGiven) {
    std::string dir = cqtest::MakeTempDir("sdk_events_app");
    // The counterpart of the refusal: with a writable path the same two-frame run ends with exit
    // code 0. Only the file's existence is checked, not its contents.
    cqtest::ProcessResult result =
        cqtest::RunCranequay({"--headless", "--frames", "2", "--prefs", dir + "/prefs.db",
                              "--events", dir + "/e.jsonl"});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_TRUE(std::filesystem::exists(dir + "/e.jsonl"));
    std::filesystem::remove_all(dir);
}

}  // namespace
