// --record and --replay on the executable: a replay of a headless or a windowed run ends in
// the same state (--dump equal), plays on a store of its own seeded from the recording, and a
// recording that is damaged, cut short, from another build or assets, or asked to play another
// game is refused before anything runs.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/prefs/player_prefs.h"
#include "support/run_process.h"
#include "support/temp_assets.h"

namespace {

namespace fs = std::filesystem;

// Records runs of the executable, replays them and compares the end-state dumps as text. The
// fixture holds the paths that tie the steps together: a test may seed the store first, then
// records, and Replay reads the recording that was left. Some tests look inside the recording,
// whose header carries settings and store entries and is followed by a line per frame and a
// closing "end" line. The last test edits that text to check that the replay is refused.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces what the file held before. Binary mode keeps the bytes as they are, which matters for a
// recording that is compared and edited as text.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

bool Has(const cqtest::ProcessResult& result, const std::string& text) {
    return result.output.find(text) != std::string::npos;
}

// Each test works in one temporary folder, which holds the player's store, the recording, the
// dumps and the events.
class ReplayFlag : public ::testing::Test {
  public:
    // Must stay the first member: the two paths below are built from it, and members are
    // initialised in the order of their declaration.
    std::string dir = cqtest::MakeTempDir("cq-replay");
    std::string recording = dir + "/run.rec";
    std::string store = dir + "/player.db";

    ~ReplayFlag() override { fs::remove_all(dir); }

    // A player's store with progress of its own, so a replay has entries to carry.
    void SeedPlayerStore() {
        // A local object, so it is destroyed before the test starts a process that opens the same
        // file.
        engine::PlayerPrefs prefs(store);
        prefs.SetInt("TutorialCompleted", 1);
        // Spaces, a percent sign and a line break are the characters a line-based text format
        // could mangle. AReplayNeverTouchesThePlayersStore reads this value back unchanged.
        prefs.SetString("name with spaces %", "Ann, 100% sure\nof it");
        prefs.SetFloat("volume", 0.3f);
    }

    // mission_01 headless for FRAMES, recorded, with its end state dumped to ORIGINAL.
    void RecordHeadless(int frames, const std::string& original) {
        // The events go into the test's folder as well, so the recording run leaves no events file
        // in the user's data folder.
        cqtest::ProcessResult result = cqtest::RunCranequay(
            {"--headless", "--scene", "mission_01", "--frames", std::to_string(frames), "--prefs",
             store, "--record", recording, "--dump", original, "--events", dir + "/events"});
        ASSERT_EQ(result.exitCode, 0) << result.output;
    }

    // Names neither a scene nor a store: the scene comes from the recording, and without --prefs
    // the replay keeps its store in memory. EXTRA adds the flags a test is about.
    cqtest::ProcessResult Replay(std::vector<std::string> extra) {
        std::vector<std::string> args = {"--headless", "--replay", recording};
        args.insert(args.end(), extra.begin(), extra.end());
        return cqtest::RunCranequay(args);
    }
};

TEST_F(ReplayFlag, AHeadlessRecordingReplaysToTheSameEndState) {
    SeedPlayerStore();
    RecordHeadless(240, dir + "/original.json");
    const std::string text = ReadText(recording);
    EXPECT_NE(text.find("pref int TutorialCompleted 1\n"), std::string::npos) << text;
    // The end line carries the frame count, so the recording was closed after all 240 frames.
    EXPECT_NE(text.find("\nend 240 "), std::string::npos) << "every frame is written";

    cqtest::ProcessResult replay = Replay({"--dump", dir + "/replay.json"});
    ASSERT_EQ(replay.exitCode, 0) << replay.output;
    EXPECT_TRUE(Has(replay, "replayed 240 of the recording's 240 frames")) << replay.output;
    // The dumps are compared byte for byte. Anything that differs between the two runs, such as a
    // path or a time of day, would break this if it were added to the dump.
    EXPECT_EQ(ReadText(dir + "/replay.json"), ReadText(dir + "/original.json"));

    // --frames stops it earlier, in another state.
    cqtest::ProcessResult shorter = Replay({"--frames", "100", "--dump", dir + "/shorter.json"});
    ASSERT_EQ(shorter.exitCode, 0) << shorter.output;
    EXPECT_TRUE(Has(shorter, "replayed 100 of the recording's 240 frames")) << shorter.output;
    // Shows that the dump does change with the frames played, without which the equality above
    // would prove little.
    EXPECT_NE(ReadText(dir + "/shorter.json"), ReadText(dir + "/original.json"));
}

TEST_F(ReplayFlag, AWindowedRecordingWithItsFrameTimesReplaysHeadlessToTheSameEndState) {
    // The test environment's drivers: a real GL window with no display, silent sound.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    cqtest::ProcessResult record = cqtest::RunCranequay(
        {"--scene", "mission_01", "--frames", "150", "--prefs", store, "--record", recording,
         "--dump", dir + "/original.json", "--events", dir + "/events"});
    ASSERT_EQ(record.exitCode, 0) << record.output;
    const std::string text = ReadText(recording);
    // Makes sure that the run really was windowed; a headless recording would make the rest of the
    // test meaningless.
    ASSERT_NE(text.find("\nheadless 0\n"), std::string::npos) << text.substr(0, 400);
    // Wall-clock frames: not the headless run's fixed 1/60 s.
    std::istringstream lines(text.substr(text.find("\nframes\n") + 8));
    std::string line;
    int frames = 0, fixed = 0;
    // rfind with position 0 tests whether the line starts with the text. The loop ends at the
    // "end" line, which is not counted as a frame.
    while (std::getline(lines, line) && line.rfind("end ", 0) != 0) {
        ++frames;
        // 0.016666668 is 1/60 as a float in its shortest exact form. Only the start of the line is
        // compared, since a frame line may go on with input events.
        fixed += line.rfind("0.016666668", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(frames, 150);
    // A window's frame may by chance last exactly 1/60 s, so some are allowed: of 150 frames at
    // most 74.
    EXPECT_LT(fixed, frames / 2) << "the window's own frame times are recorded";

    cqtest::ProcessResult replay = Replay({"--dump", dir + "/replay.json"});
    ASSERT_EQ(replay.exitCode, 0) << replay.output;
    EXPECT_EQ(ReadText(dir + "/replay.json"), ReadText(dir + "/original.json"));
}

TEST_F(ReplayFlag, AWindowedReplayShowsAtTheRecordedPace) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    RecordHeadless(90, dir + "/original.json");  // 1.5 s of frames
    // Started after the recording is done, so only the replay is timed. A steady clock does not
    // jump when the system time is set.
    const auto start = std::chrono::steady_clock::now();
    cqtest::ProcessResult replay =
        cqtest::RunCranequay({"--replay", recording, "--dump", dir + "/replay.json"});
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(replay.exitCode, 0) << replay.output;
    EXPECT_TRUE(Has(replay, "window ")) << "it shows in a window: " << replay.output;
    // 90 frames at 1/60 s are 1.5 s, and 0.05 s is left as tolerance. Starting the process counts
    // too and can only lengthen the time, so there is no upper limit to check.
    EXPECT_GE(took.count(), 1.45) << "not faster than it was recorded";
    EXPECT_EQ(ReadText(dir + "/replay.json"), ReadText(dir + "/original.json"));
}

TEST_F(ReplayFlag, AnAutoplayRunReplaysWithoutThePlayerToTheSameEndState) {
    // The player's taps, drags and pedals are the recording's input: the replay needs no bot.
    cqtest::ProcessResult record = cqtest::RunCranequay(
        {"--headless", "--scene", "mission_01", "--autoplay", "--prefs", store, "--record",
         recording, "--dump", dir + "/original.json", "--events", dir + "/events"});
    ASSERT_EQ(record.exitCode, 0) << record.output;
    ASSERT_TRUE(Has(record, "autoplay: mission_01 completed")) << record.output;

    cqtest::ProcessResult replay = Replay({"--dump", dir + "/replay.json"});
    ASSERT_EQ(replay.exitCode, 0) << replay.output;
    // Without the player's own log lines, the equal end state must come from the recorded input.
    EXPECT_FALSE(Has(replay, "autoplay:")) << replay.output;
    EXPECT_EQ(ReadText(dir + "/replay.json"), ReadText(dir + "/original.json"));
}

TEST_F(ReplayFlag, AReplayNeverTouchesThePlayersStore) {
    SeedPlayerStore();
    RecordHeadless(30, dir + "/original.json");
    // Taken after the recording, because that run plays on this store and may change it. From here
    // on the file must stay the same.
    const std::string progress = ReadText(store);

    // The player's own store is refused, and left as it was.
    cqtest::ProcessResult onTheStore = Replay({"--prefs", store});
    // The refusal depends on the file being there already; the new file further down is accepted.
    EXPECT_EQ(onTheStore.exitCode, 2) << onTheStore.output;
    EXPECT_TRUE(Has(onTheStore, "--prefs '" + store + "' already exists")) << onTheStore.output;
    EXPECT_EQ(ReadText(store), progress);

    // Without --prefs nothing is written to the user's data folder.
    const std::string home = dir + "/data_home";
    fs::create_directories(home);
    const char* oldHome = std::getenv("XDG_DATA_HOME");
    // Copied into a string, because the pointer from getenv may no longer be valid once setenv
    // changes the variable.
    const std::string saved = oldHome != nullptr ? oldHome : "";
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    cqtest::ProcessResult inMemory = Replay({"--dump", dir + "/in_memory.json"});
    // Restored before the checks, so later code in this process does not inherit the test's
    // folder. A variable that was not set is removed again, since an empty value is not the same
    // as none.
    if (oldHome != nullptr)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(inMemory.exitCode, 0) << inMemory.output;
    EXPECT_TRUE(fs::is_empty(home)) << "no store or events file in the user's data folder";
    EXPECT_EQ(ReadText(dir + "/in_memory.json"), ReadText(dir + "/original.json"));

    // A new file given with --prefs is made and seeded.
    cqtest::ProcessResult onANewFile = Replay({"--prefs", dir + "/new.db"});
    EXPECT_EQ(onANewFile.exitCode, 0) << onANewFile.output;
    engine::PlayerPrefs seeded(dir + "/new.db");
    // These three values were put in the player's store before the recording, so they can have
    // reached the new file only through the recording.
    EXPECT_EQ(seeded.GetInt("TutorialCompleted"), 1);
    EXPECT_EQ(seeded.GetString("name with spaces %"), "Ann, 100% sure\nof it");
    // Compared exactly: the float has to survive being written as text and read back without
    // losing a bit.
    EXPECT_EQ(seeded.GetFloat("volume"), 0.3f);
}

TEST_F(ReplayFlag, ARecordingThatCannotPlayTheSameGameIsRefusedBeforeTheRun) {
    RecordHeadless(20, dir + "/original.json");
    const std::string good = ReadText(recording);
    // The three positions are where the cases below cut. framesAt is the first character after the
    // "frames" line, endAt the first of the "end" line, with the line break before it kept, and
    // codeAt the first of the build code, just after "code ".
    const size_t framesAt = good.find("\nframes\n") + 8;
    const size_t endAt = good.find("\nend ") + 1;
    const size_t codeAt = good.find("\ncode ") + 6;
    const std::string code = good.substr(codeAt, good.find('\n', codeAt) - codeAt);
    // Changes the first occurrence in a copy of the good recording. FROM must occur in it:
    // otherwise find gives npos and replace throws std::out_of_range, which fails the test instead
    // of quietly running an unchanged recording.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // Assets that differ from the recording's in one file.
    const std::string otherAssets = dir + "/assets";
    fs::copy(CQ_ASSETS_DIR, otherAssets, fs::copy_options::recursive);
    // An extra line break leaves the JSON's meaning as it was, yet the replay must refuse the
    // folder: the comparison is of the files' bytes, not of their parsed content.
    std::ofstream(otherAssets + "/build.json", std::ios::app) << "\n";

    struct Case {
        const char* what;
        std::string text;                // the recording file
        std::vector<std::string> flags;  // on the replay's command line
        std::string expected;
    };
    const std::string named = "the recording '" + recording + "'";
    const Case cases[] = {
        {"cut mid-frame", good.substr(0, framesAt + 30), {}, named + " is cut short"},
        {"cut before its end line", good.substr(0, endAt), {}, named + " is cut short"},
        {"cut in its header", good.substr(0, codeAt), {}, named + " is cut short inside"},
        {"another build",
         replaced("code " + code, "code 0123456789abcdef"),
         {},
         named + " was made by another build of the game"},
        {"other assets", good, {"--assets", otherAssets}, named + " was made with other assets"},
        {"another scene",
         good,
         {"--scene", "main"},
         "--scene main conflicts with the recording '" + recording +
             "', which was made with --scene mission_01"},
        {"another seed", good, {"--seed", "7"}, "--seed 7 conflicts with the recording"},
        {"another advert mode", good, {"--ads", "fail"}, "--ads fail conflicts"},
        {"a changed frame time",
         replaced("\n0.016666668\n", "\n0.016666667\n"),
         {},
         named + " is damaged at line"},
        {"an unknown event",
         replaced("\n0.016666668\n", "\n0.016666668 pd:1:x:3:4\n"),
         {},
         named + " is damaged at line 13: event 'pd:1:x:3:4' has a pointer kind other than t"},
        {"another format",
         replaced("cranequay-recording 1", "cranequay-recording 2"),
         {},
         named + " is in format '2'; this build reads format 1"},
        {"with --autoplay", good, {"--autoplay"}, "--autoplay and --replay cannot be combined"},
        {"with --record",
         good,
         {"--record", dir + "/again.rec"},
         "--record and --replay cannot be combined"},
        {"not a recording",
         "{\"objects\": []}\n",
         {},
         "'" + recording + "' is not a cranequay recording"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written anew for each case from its own text, so no damage carries over to the next one.
        WriteText(recording, c.text);
        std::vector<std::string> flags = c.flags;
        // The name of a file that does not exist, so the refusal cannot be the one for an existing
        // store. That it is still missing afterwards shows that the recording was checked first.
        flags.insert(flags.end(), {"--prefs", dir + "/fresh.db"});
        cqtest::ProcessResult result = Replay(flags);
        EXPECT_EQ(result.exitCode, 2) << result.output;
        EXPECT_TRUE(Has(result, "cranequay: " + c.expected)) << result.output;
        EXPECT_FALSE(Has(result, "scene loaded:")) << "refused before running";
        EXPECT_FALSE(fs::exists(dir + "/fresh.db")) << "no store was opened";
    }
}

}  // namespace
