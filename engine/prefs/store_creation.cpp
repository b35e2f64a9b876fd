// Builds a new store in a temporary file, syncs it, and renames it into place.
#include "engine/prefs/store_creation.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/prefs/move_aside.h"
#include "engine/prefs/prefs_schema.h"
#include "engine/prefs/sqlite_statement.h"

namespace engine {
namespace {

using prefs_sqlite::Describe;
using prefs_sqlite::Exec;

// Every file SQLite may keep beside a database.
const char* const kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

void RemoveWithCompanions(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    for (const char* suffix : kCompanionSuffixes)
        std::filesystem::remove(path + suffix, ignored);
}

// The schema in a rollback-journal file with full syncs: when this returns true the whole
// store is on disk in that one file.
bool BuildStore(const std::string& buildPath, std::string* reason) {
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(buildPath.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK)
        rc = Exec(db, "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL");
    if (rc == SQLITE_OK) {
        rc = Exec(db, prefs_schema::kCreate);
        if (rc != SQLITE_OK)
            Exec(db, "ROLLBACK");
    }
    if (rc != SQLITE_OK)
        *reason = Describe(rc, db);
    if (sqlite3_close(db) != SQLITE_OK && rc == SQLITE_OK) {
        rc = SQLITE_IOERR;
        *reason = Describe(rc, nullptr);
    }
    return rc == SQLITE_OK;
}

// Makes the new name itself survive power loss, not only the file's contents.
void SyncFolderOf(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}

}  // namespace

std::string StoreBuildPath(const std::string& path) {
    return path + ".new";
}

bool CreateStoreFile(const std::string& path, std::string* reason) {
    const std::string buildPath = StoreBuildPath(path);
    // A build cut short by a kill is only ever a partial copy of an empty store.
    RemoveWithCompanions(buildPath);
    if (!BuildStore(buildPath, reason)) {
        RemoveWithCompanions(buildPath);
        return false;
    }
    // A log without its database would be replayed into the new file: SQLite ties a log to
    // a path, not to the file that is there now.
    std::error_code ignored;
    if (!std::filesystem::exists(path, ignored)) {
        for (const char* suffix : kCompanionSuffixes)
            std::filesystem::remove(path + suffix, ignored);
    }
    int failure = RenameNoReplace(buildPath, path);
    if (failure == EEXIST) {
        RemoveWithCompanions(buildPath);  // another copy made the store first: use theirs
        return true;
    }
    if (failure != 0) {
        RemoveWithCompanions(buildPath);
        *reason = "cannot put the new store in place (" + std::string(std::strerror(failure)) +
                  "); check the folder can be written or pass --prefs PATH";
        return false;
    }
    SyncFolderOf(path);
    return true;
}

}  // namespace engine
