// A kill while the store is being created never leaves a file the next start takes for a
// damaged store. A child process creates the store through a SQLite file layer that kills
// it at its Nth file operation; the parent then opens the store, for every N until the
// child gets through the creation.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "prefs_test_files.h"

namespace {

using engine::PlayerPrefs;

// The default file layer, with a countdown on every operation that changes a file.
namespace killing_vfs {

sqlite3_vfs* real = nullptr;
int operationsLeft = 0;

void Tick() {
    if (--operationsLeft == 0)
        kill(getpid(), SIGKILL);
}

struct File {
    sqlite3_file base;
    sqlite3_file* real;  // the default layer's file, allocated right after this one
};

sqlite3_file* Real(sqlite3_file* file) {
    return reinterpret_cast<File*>(file)->real;
}

int Close(sqlite3_file* file) {
    return Real(file)->pMethods->xClose(Real(file));
}
int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    return Real(file)->pMethods->xRead(Real(file), buffer, amount, offset);
}
int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    Tick();
    return Real(file)->pMethods->xWrite(Real(file), buffer, amount, offset);
}
int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    Tick();
    return Real(file)->pMethods->xTruncate(Real(file), size);
}
int Sync(sqlite3_file* file, int flags) {
    Tick();
    return Real(file)->pMethods->xSync(Real(file), flags);
}
int FileSize(sqlite3_file* file, sqlite3_int64* size) {
    return Real(file)->pMethods->xFileSize(Real(file), size);
}
int Lock(sqlite3_file* file, int level) {
    return Real(file)->pMethods->xLock(Real(file), level);
}
int Unlock(sqlite3_file* file, int level) {
    return Real(file)->pMethods->xUnlock(Real(file), level);
}
int CheckReservedLock(sqlite3_file* file, int* out) {
    return Real(file)->pMethods->xCheckReservedLock(Real(file), out);
}
int FileControl(sqlite3_file* file, int op, void* arg) {
    return Real(file)->pMethods->xFileControl(Real(file), op, arg);
}
int SectorSize(sqlite3_file* file) {
    return Real(file)->pMethods->xSectorSize(Real(file));
}
int DeviceCharacteristics(sqlite3_file* file) {
    return Real(file)->pMethods->xDeviceCharacteristics(Real(file));
}
int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
    return Real(file)->pMethods->xShmMap(Real(file), region, size, extend, out);
}
int ShmLock(sqlite3_file* file, int offset, int n, int flags) {
    return Real(file)->pMethods->xShmLock(Real(file), offset, n, flags);
}
void ShmBarrier(sqlite3_file* file) {
    Real(file)->pMethods->xShmBarrier(Real(file));
}
int ShmUnmap(sqlite3_file* file, int deleteFlag) {
    return Real(file)->pMethods->xShmUnmap(Real(file), deleteFlag);
}

const sqlite3_io_methods kMethods = {
    .iVersion = 2,
    .xClose = Close,
    .xRead = Read,
    .xWrite = Write,
    .xTruncate = Truncate,
    .xSync = Sync,
    .xFileSize = FileSize,
    .xLock = Lock,
    .xUnlock = Unlock,
    .xCheckReservedLock = CheckReservedLock,
    .xFileControl = FileControl,
    .xSectorSize = SectorSize,
    .xDeviceCharacteristics = DeviceCharacteristics,
    .xShmMap = ShmMap,
    .xShmLock = ShmLock,
    .xShmBarrier = ShmBarrier,
    .xShmUnmap = ShmUnmap,
    .xFetch = nullptr,
    .xUnfetch = nullptr,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    Tick();
    auto* wrapper = reinterpret_cast<File*>(file);
    wrapper->real = reinterpret_cast<sqlite3_file*>(wrapper + 1);
    int rc = real->xOpen(real, name, wrapper->real, flags, outFlags);
    wrapper->base.pMethods = rc == SQLITE_OK ? &kMethods : nullptr;
    return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncDirectory) {
    Tick();
    return real->xDelete(real, name, syncDirectory);
}

sqlite3_vfs layer;

// Makes the counting layer the default for this process, killing it at operation COUNT.
void Install(int count) {
    real = sqlite3_vfs_find(nullptr);
    layer = *real;
    layer.iVersion = 1;  // no system-call overrides: every call goes through the real layer
    layer.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
    layer.zName = "killing";
    layer.pNext = nullptr;
    layer.xOpen = Open;
    layer.xDelete = Delete;
    operationsLeft = count;
    sqlite3_vfs_register(&layer, 1);
}

}  // namespace killing_vfs

TEST(PrefsCreationKill, AKillAtAnyMomentOfCreationLeavesNoDamagedStore) {
    prefs_test::TempFolder folder;
    const std::string path = folder.File("prefs.db");
    int kills = 0;
    bool completed = false;
    for (int operation = 1; operation <= 200 && !completed; ++operation) {
        SCOPED_TRACE("killed at file operation " + std::to_string(operation));
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            killing_vfs::Install(operation);
            PlayerPrefs prefs;
            std::string error;
            _exit(prefs.Open(path, &error) ? 0 : 3);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (WIFEXITED(status)) {
            ASSERT_EQ(WEXITSTATUS(status), 0) << "the child could not create the store";
            completed = true;
        } else {
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
            ++kills;
        }

        // The next start opens a working store without complaint and moves nothing aside.
        engine::LogCapture log;
        PlayerPrefs prefs;
        std::string error;
        ASSERT_TRUE(prefs.Open(path, &error)) << error;
        EXPECT_TRUE(log.lines.empty()) << log.lines[0].text;
        EXPECT_TRUE(prefs.Entries().empty());
        ASSERT_TRUE(prefs.SetInt("Cash", operation));
        prefs.Close();
        EXPECT_EQ(folder.Names(), (std::vector<std::string>{"prefs.db"}));
        ASSERT_TRUE(prefs.Open(path, &error)) << error;
        EXPECT_EQ(prefs.GetInt("Cash"), operation);
        prefs.Close();
        std::filesystem::remove(path);  // the next round creates it again
    }
    EXPECT_TRUE(completed) << "the creation took more than 200 file operations";
    EXPECT_GE(kills, 5) << "too few kill points to mean anything";
}

}  // namespace
