// Writes made as one step: kept together when the step commits, none of them when a process
// is killed before that, when the step is left without committing, or when one of its writes
// is refused. Each case reopens the store file, so what counts is what the file holds.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "engine/prefs/prefs_transaction.h"
#include "prefs_test_files.h"

namespace {

using engine::PlayerPrefs;
using engine::PrefsTransaction;

// The store as it is before every step: a balance and a level, and a third key the step
// does not touch.
void Seed(const std::string& path) {
    PlayerPrefs prefs(path);
    ASSERT_TRUE(prefs.SetInt("GameCash", 500));
    ASSERT_TRUE(prefs.SetInt("Level", 2));
    ASSERT_TRUE(prefs.SetString("Name", "quay"));
}

// The purchase step: cash down, level up, a new price that did not exist before.
void Purchase(PlayerPrefs& prefs) {
    prefs.SetInt("GameCash", 350);
    prefs.SetInt("Level", 3);
    prefs.SetFloat("Price", 225.0f);
}

void ExpectBefore(const PlayerPrefs& prefs) {
    EXPECT_EQ(prefs.GetInt("GameCash", -1), 500);
    EXPECT_EQ(prefs.GetInt("Level", -1), 2);
    EXPECT_FALSE(prefs.HasKey("Price"));
    EXPECT_EQ(prefs.GetString("Name"), "quay");
}

void ExpectAfter(const PlayerPrefs& prefs) {
    EXPECT_EQ(prefs.GetInt("GameCash", -1), 350);
    EXPECT_EQ(prefs.GetInt("Level", -1), 3);
    EXPECT_EQ(prefs.GetFloat("Price", -1), 225.0f);
    EXPECT_EQ(prefs.GetString("Name"), "quay");
}

TEST(PrefsTransaction, ACommittedStepIsInTheFileWhole) {
    prefs_test::TempFolder folder;
    const std::string path = folder.File("prefs.db");
    Seed(path);
    {
        PlayerPrefs prefs(path);
        PrefsTransaction step(&prefs);
        ASSERT_TRUE(step.Active());
        Purchase(prefs);
        ExpectAfter(prefs);  // read back at once, before the commit
        EXPECT_TRUE(step.Commit());
    }
    PlayerPrefs reopened(path);
    ExpectAfter(reopened);
}

TEST(PrefsTransaction, AKillBeforeTheCommitKeepsNoneOfTheStep) {
    prefs_test::TempFolder folder;
    const std::string path = folder.File("prefs.db");
    Seed(path);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        PlayerPrefs prefs;
        std::string error;
        if (!prefs.Open(path, &error))
            _exit(3);
        PrefsTransaction step(&prefs);
        Purchase(prefs);
        raise(SIGKILL);  // between the writes and their commit
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child stopped by itself with code "
        << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);

    engine::LogCapture log;
    PlayerPrefs reopened(path);
    EXPECT_TRUE(log.lines.empty()) << log.lines[0].text;
    ExpectBefore(reopened);
}

TEST(PrefsTransaction, LeavingWithoutCommitUndoesTheFileAndTheValuesReadBack) {
    prefs_test::TempFolder folder;
    const std::string path = folder.File("prefs.db");
    Seed(path);
    {
        PlayerPrefs prefs(path);
        {
            PrefsTransaction step(&prefs);
            Purchase(prefs);
            prefs.DeleteKey("Name");
        }
        ExpectBefore(prefs);
        EXPECT_FALSE(prefs.InTransaction());
        // The store goes on working as single writes afterwards.
        EXPECT_TRUE(prefs.SetInt("Level", 7));
    }
    PlayerPrefs reopened(path);
    EXPECT_EQ(reopened.GetInt("GameCash", -1), 500);
    EXPECT_EQ(reopened.GetInt("Level", -1), 7);
    EXPECT_FALSE(reopened.HasKey("Price"));
    EXPECT_EQ(reopened.GetString("Name"), "quay");
}

TEST(PrefsTransaction, ARefusedWriteFailsTheCommitAndUndoesTheRest) {
    prefs_test::TempFolder folder;
    const std::string path = folder.File("prefs.db");
    Seed(path);
    {
        PlayerPrefs prefs(path);
        engine::LogCapture log;
        PrefsTransaction step(&prefs);
        Purchase(prefs);
        EXPECT_FALSE(prefs.SetFloat("Price", std::numeric_limits<float>::quiet_NaN()));
        EXPECT_FALSE(step.Commit());
        ExpectBefore(prefs);
        bool said = false;
        for (const engine::LogLine& line : log.lines)
            said = said || line.text.find("none of its writes were kept") != std::string::npos;
        EXPECT_TRUE(said);
    }
    PlayerPrefs reopened(path);
    ExpectBefore(reopened);
}

TEST(PrefsTransaction, AnInnerStepJoinsTheOuterOne) {
    prefs_test::TempFolder folder;
    const std::string path = folder.File("prefs.db");
    Seed(path);
    {
        PlayerPrefs prefs(path);
        PrefsTransaction outer(&prefs);
        prefs.SetInt("GameCash", 350);
        {
            PrefsTransaction inner(&prefs);
            prefs.SetInt("Level", 3);
            prefs.SetFloat("Price", 225.0f);
            EXPECT_TRUE(inner.Commit());
        }
        EXPECT_TRUE(prefs.InTransaction());
        // Nothing is in the file until the outer step commits: a second connection would be
        // refused by the store's lock, so close without committing and look.
    }
    {
        PlayerPrefs reopened(path);
        ExpectBefore(reopened);
    }
    {
        PlayerPrefs prefs(path);
        PrefsTransaction outer(&prefs);
        prefs.SetInt("GameCash", 350);
        {
            PrefsTransaction inner(&prefs);
            prefs.SetInt("Level", 3);
        }  // the inner step left without committing fails the outer one
        EXPECT_FALSE(outer.Commit());
        ExpectBefore(prefs);
    }
}

TEST(PrefsTransaction, WithoutAnOpenStoreNothingBegins) {
    engine::LogCapture log;
    PlayerPrefs closed;
    PrefsTransaction step(&closed);
    EXPECT_FALSE(step.Active());
    EXPECT_FALSE(step.Commit());
    PrefsTransaction none(nullptr);
    EXPECT_FALSE(none.Commit());
}

TEST(PrefsTransaction, FindTellsTheStoredTypeFromAMissingKey) {
    PlayerPrefs prefs(PlayerPrefs::kInMemory);
    prefs.SetString("Level", "three");
    const engine::PrefValue* found = prefs.Find("Level");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(std::get<std::string>(*found), "three");
    EXPECT_EQ(prefs.Find("Missing"), nullptr);
}

}  // namespace
