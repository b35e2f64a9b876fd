// The files a run writes (--events, --dump, --log, --screenshot) and the store it opens
// (--prefs): a path that cannot be used is refused at start, naming the flag and the file,
// and a write that fails later (a full disk, /dev/full here) ends the run with a message and
// a non-zero exit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/run_process.h"
#include "support/temp_assets.h"

namespace {

// Gives the executable output paths that fail in different ways and checks when and how the run
// ends. Paths found unusable from the command line end it with code 2 before a scene loads or the
// store is made, while failures met on opening or writing come later and have their own messages.
// Each test has its own folder, whose plain_file serves as a path component that can never be a
// folder.
struct TempDir {
    std::string path = cqtest::MakeTempDir("cq-out");
    TempDir() { std::ofstream(path + "/plain_file") << "not a folder"; }
    ~TempDir() { std::filesystem::remove_all(path); }
};

bool Has(const cqtest::ProcessResult& result, const std::string& text) {
    return result.output.find(text) != std::string::npos;
}

TEST(OutputFiles, ABadPathIsRefusedBeforeTheRunStarts) {
    TempDir dir;
    const std::string missing = dir.path + "/no_folder/out.json";
    struct Case {
        std::vector<std::string> flags;
        std::string expected;  // in the one-line reason
    };
    // The first two cases pin the reason as well, a missing folder and a path that is itself a
    // folder. The others only check that the flag and its file are named.
    const Case cases[] = {
        {{"--dump", missing}, "--dump '" + missing + "' cannot be written: there is no folder"},
        {{"--dump", dir.path}, "--dump '" + dir.path + "' cannot be written: it is a folder"},
        {{"--screenshot", missing, "--frames", "2"}, "--screenshot '" + missing + "'"},
        {{"--log", missing}, "--log '" + missing + "'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        std::vector<std::string> args = {"--headless", "--frames", "2", "--prefs",
                                         dir.path + "/p.db"};
        // The screenshot case brings its own --frames 2, the same value as above, so repeating the
        // flag changes nothing.
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        cqtest::ProcessResult result = cqtest::RunCranequay(args);
        EXPECT_EQ(result.exitCode, 2) << result.output;
        EXPECT_TRUE(Has(result, "cranequay: " + c.expected)) << result.output;
        EXPECT_FALSE(Has(result, "scene loaded:")) << "refused before running";
        // The store's path is good in all cases, so its absence shows that the refusal came before
        // the store was opened.
        EXPECT_FALSE(std::filesystem::exists(dir.path + "/p.db")) << "nothing was opened";
    }
}

TEST(OutputFiles, AnEventsFileThatCannotBeMadeIsNamedAsTheEventsFile) {
    TempDir dir;
    // The parent of this path is a regular file, so neither the folder nor the file can be
    // created.
    const std::string events = dir.path + "/plain_file/events.jsonl";
    cqtest::ProcessResult result = cqtest::RunCranequay(
        {"--headless", "--frames", "2", "--prefs", dir.path + "/p.db", "--events", events});
    // Code 1, not 2: this failure comes from making the file, not from the check of the arguments.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(Has(result, "for the events file '" + events + "'")) << result.output;
    EXPECT_TRUE(Has(result, "--events PATH")) << result.output;
    // The store's path is valid, so a message that blamed the store would send the user to the
    // wrong flag.
    EXPECT_FALSE(Has(result, "preference store")) << result.output;
}

TEST(OutputFiles, AFullDiskEndsTheRunWithAMessage) {
    TempDir dir;
    struct Case {
        const char* flag;
        const char* expected;
    };
    // /dev/full can be opened but refuses written data with "No space left on device". The path
    // therefore passes the checks at start and the error appears only when data is written out.
    const Case cases[] = {
        {"--dump", "cranequay: cannot write the dump file '/dev/full' (No space left on device)"},
        {"--log", "cranequay: cannot write to the log file '/dev/full' (No space left on device)"},
        {"--events",
         "cranequay: cannot write to the events file '/dev/full' (No space left on device)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        cqtest::ProcessResult result = cqtest::RunCranequay(
            {"--headless", "--frames", "2", "--prefs", dir.path + "/p.db", c.flag, "/dev/full"});
        // Only a non-zero code is required, as the point of failure differs between the three
        // files.
        EXPECT_NE(result.exitCode, 0);
        EXPECT_TRUE(Has(result, c.expected)) << result.output;
    }
}

TEST(OutputFiles, AnEmptyPathIsABadArgument) {
    TempDir dir;
    for (const char* flag : {"--prefs", "--events", "--dump", "--log", "--assets"}) {
        SCOPED_TRACE(flag);
        std::vector<std::string> args = {"--headless", "--frames", "1"};
        // The other flags get a valid store, so the flag under test is the only bad argument. For
        // --prefs itself a valid value would blur which of the two is being refused.
        if (std::string(flag) != "--prefs")
            args.insert(args.end(), {"--prefs", dir.path + "/p.db"});
        args.insert(args.end(), {flag, ""});
        cqtest::ProcessResult result = cqtest::RunCranequay(args);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(Has(result, std::string("cranequay: ") + flag + " needs")) << result.output;
        EXPECT_TRUE(Has(result, "not an empty one")) << result.output;
        EXPECT_FALSE(Has(result, "scene loaded:"));
    }
}

}  // namespace
