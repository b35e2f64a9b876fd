// A write that has returned survives the process being killed: a child process writes
// thousands of entries and acknowledges each through a pipe; it is killed mid-run and the
// parent checks that the store holds every acknowledged write.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "prefs_test_files.h"

namespace {

using engine::PlayerPrefs;
using engine::PrefValue;
using Contents = std::map<std::string, PrefValue>;

constexpr int kTotalWrites = 1000000;  // far more than get done before the kill
constexpr int kKillAfter = 3000;

// Write number I: new keys of each type, deletes of earlier keys, overwrites of one key.
bool ApplyToStore(PlayerPrefs& prefs, int i) {
    switch (i % 5) {
        case 0:
            return prefs.SetInt("int/" + std::to_string(i), i);
        case 1:
            return prefs.SetFloat("float/" + std::to_string(i), static_cast<float>(i) * 0.5f);
        case 2:
            return prefs.SetString("text/" + std::to_string(i), "value '" + std::to_string(i));
        case 3:
            return prefs.DeleteKey("int/" + std::to_string(i - 3));
        default:
            return prefs.SetInt("progress", i);
    }
}

void ApplyToModel(Contents& model, int i) {
    switch (i % 5) {
        case 0:
            model["int/" + std::to_string(i)] = i;
            break;
        case 1:
            model["float/" + std::to_string(i)] = static_cast<float>(i) * 0.5f;
            break;
        case 2:
            model["text/" + std::to_string(i)] = "value '" + std::to_string(i);
            break;
        case 3:
            model.erase("int/" + std::to_string(i - 3));
            break;
        default:
            model["progress"] = i;
            break;
    }
}

[[noreturn]] void RunWriter(const std::string& path, int ackFd) {
    PlayerPrefs prefs;
    std::string error;
    if (!prefs.Open(path, &error))
        _exit(3);
    for (int i = 0; i < kTotalWrites; ++i) {
        if (!ApplyToStore(prefs, i))
            _exit(4);
        if (write(ackFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i))
            _exit(5);
    }
    for (;;)
        pause();  // all done: wait for the kill
}

TEST(PrefsKill, EveryAcknowledgedWriteSurvivesSigkill) {
    prefs_test::TempFolder folder;
    const std::string path = folder.File("prefs.db");

    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        RunWriter(path, pipeFds[1]);
    }
    close(pipeFds[1]);

    // Acknowledgements arrive in order; the kill lands while the child is still writing,
    // and acknowledgements already in the pipe still count.
    int acknowledged = 0;
    bool killed = false;
    for (;;) {
        int number = -1;
        ssize_t got = read(pipeFds[0], &number, sizeof number);
        if (got < 0 && errno == EINTR)
            continue;
        if (got != static_cast<ssize_t>(sizeof number))
            break;
        ASSERT_EQ(number, acknowledged) << "acknowledgements out of order";
        ++acknowledged;
        if (!killed && acknowledged == kKillAfter) {
            ASSERT_EQ(kill(child, SIGKILL), 0);
            killed = true;
        }
    }
    close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer stopped by itself (exit code "
        << (WIFEXITED(status) ? WEXITSTATUS(status) : -1) << ") after " << acknowledged;
    ASSERT_GE(acknowledged, kKillAfter);
    ASSERT_LT(acknowledged, kTotalWrites) << "the kill came after the run, not during it";

    // The store holds exactly the acknowledged writes, plus perhaps the one in flight.
    Contents expected;
    for (int i = 0; i < acknowledged; ++i)
        ApplyToModel(expected, i);
    Contents expectedWithInFlight = expected;
    ApplyToModel(expectedWithInFlight, acknowledged);

    engine::LogCapture log;
    PlayerPrefs prefs;
    std::string error;
    ASSERT_TRUE(prefs.Open(path, &error)) << error;
    EXPECT_TRUE(log.lines.empty()) << log.lines[0].text;
    Contents stored;
    for (auto& entry : prefs.Entries())
        stored.emplace(entry.key, entry.value);
    EXPECT_TRUE(stored == expected || stored == expectedWithInFlight)
        << "stored " << stored.size() << " entries; expected " << expected.size() << " after "
        << acknowledged << " acknowledged writes; progress " << prefs.GetInt("progress", -1);
}

}  // namespace
