// `cranequay --headless --autoplay --missions N` from the splash through the menu: the
// flags it refuses, and the runs that fail, each naming the step and what it waited for.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_process.h"
#include "support/temp_assets.h"

namespace {

// Starts the program through cqtest::RunCranequay and judges it by its exit code and output text
// alone. One table holds command lines that must be turned down with exit code 2. The other holds
// runs that start but must end with exit code 1, each checked for its own failure line and for the
// closing summary. Cases of the second kind get a temporary directory each for their prefs and
// events, so none sees what another stored.
struct Refused {
    std::vector<std::string> args;
    // Matched with find, so a row may give just a part of the printed reason.
    const char* message;
};

TEST(MenuAutoplayFlags, BadValuesAndCombinationsAreRefusedWithTheReason) {
    const std::vector<Refused> cases = {
        {{"--autoplay", "--missions", "0"},
         "--missions needs a whole number of missions, 1 to 1000"},
        {{"--autoplay", "--missions", "three"}, "--missions needs a whole number of missions"},
        {{"--autoplay", "--missions"}, "--missions needs a whole number of missions"},
        {{"--autoplay", "--missions", "1001"}, "--missions needs a whole number of missions"},
        {{"--missions", "3"}, "--missions needs --autoplay"},
        {{"--autoplay-rewarded"}, "--autoplay-rewarded needs --autoplay"},
        {{"--autoplay", "--missions", "2", "--scene", "mission_01"},
         "cannot be combined with --scene"},
        {{"--autoplay", "--ads", "screen"}, "--autoplay cannot sit through advert cards"},
    };
    for (const Refused& c : cases) {
        // The last argument differs in every row, so it is enough to tell which one failed.
        SCOPED_TRACE(c.args.back());
        const cqtest::ProcessResult result = cqtest::RunCranequay(c.args);
        EXPECT_EQ(result.exitCode, 2) << result.output;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
    }
}

struct Failing {
    // Becomes part of the gtest name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::vector<std::string> args;
    bool menuNeverComes;  // the splash leads to the garage backdrop alone: no menu scene
    const char* line;
};

class MenuAutoplayFailure : public ::testing::TestWithParam<Failing> {
  public:
    std::string work = cqtest::MakeTempDir("cq-menuplay");
    ~MenuAutoplayFailure() override { std::filesystem::remove_all(work); }
};

TEST_P(MenuAutoplayFailure, ExitsOneNamingThePhaseAndWhatItWaitedFor) {
    const Failing& c = GetParam();
    cqtest::TempAssets assets;
    std::vector<std::string> args = {"--headless",   "--autoplay", "--prefs",
                                     work + "/p.db", "--events",   work + "/events.jsonl"};
    if (c.menuNeverComes) {
        assets.CopyShipped();
        // Written after the copy: the other way round, a shipped build.json could replace this
        // short scene list.
        assets.Write("build.json", R"({"scenes": ["splash", "garage"]})");
        args.insert(args.end(), {"--assets", assets.Dir()});
    }
    args.insert(args.end(), c.args.begin(), c.args.end());
    const cqtest::ProcessResult result = cqtest::RunCranequay(args);
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_NE(result.output.find(c.line), std::string::npos) << result.output;
    // Both cases ask for 2 missions and fail in the first, so one summary fits both; a case with
    // another count would need its own text.
    EXPECT_NE(result.output.find("autoplay: 0 of 2 missions completed through the menu: 0 stars"),
              std::string::npos)
        << result.output;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MenuAutoplayFailure,
    ::testing::Values(
        Failing{"MenuNeverComes",
                {"--missions", "2"},
                true,
                "autoplay: mission 1 of 2 failed in phase menu: no progress for 30 s, waiting "
                "for the menu to show (no \"MenuCanvas\" yet)"},
        Failing{"RunCutShortOnTheSplash",
                {"--missions", "2", "--frames", "30"},
                false,
                "autoplay: mission 1 of 2 failed in phase menu: the run ended before the "
                "missions did, while waiting for the menu to show"}),
    [](const ::testing::TestParamInfo<Failing>& info) { return std::string(info.param.name); });

}  // namespace
