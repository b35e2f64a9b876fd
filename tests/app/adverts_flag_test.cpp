// --ads: how the desktop advert stand-in ends adverts in a run, seen in its events file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/run_process.h"
#include "support/temp_assets.h"

namespace {

// Runs the executable headless for 60 frames per advert mode and compares the advert events it
// logged with the expected list, order included. A new temporary folder per case holds the store
// and the events file, so no case reads what an earlier one wrote. The destructor removes the
// folder even when a failed ASSERT leaves the test early.
struct TempDir {
    std::string path = cqtest::MakeTempDir("cq-ads");
    ~TempDir() { std::filesystem::remove_all(path); }
};

// The advert events of the run, in order.
std::vector<std::string> AdvertEvents(const std::string& path) {
    std::vector<std::string> events;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        nlohmann::json json = nlohmann::json::parse(line);
        // The events file is shared with other backends, so their lines are parsed but left out.
        if (json["backend"] == "adverts")
            events.push_back(json["event"].get<std::string>());
    }
    return events;
}

TEST(AdvertsFlag, TheKitsUnitsFillInEveryRunUnlessAdvertsAreOff) {
    struct Case {
        std::vector<std::string> flags;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {{}, {"interstitial_loaded", "rewarded_loaded"}},
        {{"--ads", "close"}, {"interstitial_loaded", "rewarded_loaded"}},
        {{"--ads", "off"}, {"interstitial_load_failed", "rewarded_load_failed"}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // back() must not be called on an empty vector, hence the separate label for the case
        // without flags.
        SCOPED_TRACE(c.flags.empty() ? "default" : c.flags.back());
        std::vector<std::string> args = {
            "--headless", "--frames",           "60", "--prefs", dir.path + "/p.db",
            "--events",   dir.path + "/e.jsonl"};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        cqtest::ProcessResult result = cqtest::RunCranequay(args);
        ASSERT_EQ(result.exitCode, 0) << result.output;
        EXPECT_EQ(AdvertEvents(dir.path + "/e.jsonl"), c.events) << result.output;
    }
}

}  // namespace
