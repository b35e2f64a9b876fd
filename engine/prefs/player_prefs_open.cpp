// Opening the preference store: creating or checking the file, loading the cache, and moving
// an unreadable file aside so a fresh store can start. A readable store with a bad row keeps
// every other row.
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/prefs/move_aside.h"
#include "engine/prefs/player_prefs.h"
#include "engine/prefs/prefs_location.h"
#include "engine/prefs/prefs_schema.h"
#include "engine/prefs/store_creation.h"
#include "engine/prefs/stored_value.h"

namespace engine {
namespace {

using prefs_sqlite::Describe;
using prefs_sqlite::Exec;
using prefs_sqlite::IsUnreadableData;
using prefs_sqlite::QueryInt;
using prefs_sqlite::QueryText;
using prefs_sqlite::Statement;

constexpr const char* kUpsertSql =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3)"
    " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDeleteSql = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAllSql = "DELETE FROM prefs";
constexpr const char* kSelectAllSql = "SELECT key, type, value FROM prefs";

bool FileIsEmpty(const std::string& path) {
    std::error_code failure;
    return std::filesystem::is_regular_file(path, failure) &&
           std::filesystem::file_size(path, failure) == 0 && !failure;
}

bool Exists(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::symlink_status(path, ignored).type() !=
           std::filesystem::file_type::not_found;
}

}  // namespace

PlayerPrefs::PlayerPrefs(const std::string& path) {
    std::string error;
    if (!Open(path, &error))
        throw std::runtime_error(error);
}

PlayerPrefs::~PlayerPrefs() {
    Close();
}

bool PlayerPrefs::Open(const std::string& path, std::string* error) {
    Close();
    const bool inMemory = path == kInMemory;
    if (!inMemory && !EnsureFolderFor(path, error))
        return false;

    std::string reason;
    if (!inMemory && !Exists(path) && !CreateStoreFile(path, &reason)) {
        if (error != nullptr)
            *error = "cannot create the preference store '" + path + "': " + reason;
        return false;
    }
    // SQLite would take a zero-length file for a new empty database, but a store is only
    // ever created whole: something else truncated it.
    Outcome outcome = Outcome::Unreadable;
    if (!inMemory && FileIsEmpty(path)) {
        reason = "the file is empty";
    } else {
        outcome = OpenFile(path, &reason);
    }

    if (outcome == Outcome::Unreadable) {
        std::string movedTo;
        std::string moveError;
        if (!MoveAside(path, MoveAsideStamp(), &movedTo, &moveError)) {
            if (error != nullptr) {
                *error = Format(
                    "the preference store '{0}' is not readable ({1}) and {2}; move it away "
                    "by hand or pass --prefs PATH",
                    path, reason, moveError);
            }
            return false;
        }
        Debug::LogWarning(
            Format("preference store '{0}' was not readable ({1}); moved it to '{2}' and started a "
                   "fresh store",
                   path, reason, movedTo));
        if (!CreateStoreFile(path, &reason)) {
            if (error != nullptr)
                *error = "cannot create the preference store '" + path + "': " + reason;
            return false;
        }
        outcome = OpenFile(path, &reason);
    }

    if (outcome != Outcome::Ready) {
        if (error != nullptr)
            *error = "cannot open the preference store '" + path + "': " + reason;
        return false;
    }
    _path = path;
    // Only once the store is in use: a refused file's rows are not reported one by one.
    for (const std::string& problem : _skippedRows) {
        Debug::LogWarning(Format("preference store '{0}': {1}", path, problem));
    }
    _skippedRows.clear();
    if (!inMemory) {
        std::error_code ignored;  // a build finished but not cleaned up before a kill
        std::filesystem::remove(StoreBuildPath(path), ignored);
    }
    return true;
}

PlayerPrefs::Outcome PlayerPrefs::OpenFile(const std::string& path, std::string* reason) {
    int rc =
        sqlite3_open_v2(path.c_str(), &_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    auto fail = [&](int code) {
        *reason = Describe(code, _db);
        CloseConnection(false);
        return IsUnreadableData(code) ? Outcome::Unreadable : Outcome::Failed;
    };
    if (rc != SQLITE_OK)
        return fail(rc);
    if (sqlite3_db_readonly(_db, "main") == 1)
        return fail(SQLITE_READONLY);

    // Exclusive: this process owns the file while it runs, so the cache cannot go stale
    // under another writer, and no shared-memory index is needed.
    rc = Exec(_db, "PRAGMA locking_mode = EXCLUSIVE");
    if (rc != SQLITE_OK)
        return fail(rc);

    // Everything up to the journal switch only reads, so a file we refuse keeps its bytes.
    long long tableCount = 0;
    rc = QueryInt(_db, "SELECT count(*) FROM sqlite_schema", &tableCount);
    if (rc != SQLITE_OK)
        return fail(rc);
    if (tableCount > 0) {
        Outcome loaded = LoadExisting(reason);
        if (loaded != Outcome::Ready) {
            CloseConnection(false);
            return loaded;
        }
    }

    std::string journal;
    rc = QueryText(_db, "PRAGMA journal_mode = WAL", &journal);
    if (rc != SQLITE_OK)
        return fail(rc);
    const bool inMemory = path == kInMemory;
    if (journal != (inMemory ? "memory" : "wal")) {
        *reason = "the file system does not support write-ahead logging (journal mode '" + journal +
                  "'); pass --prefs PATH on a local disk";
        CloseConnection(false);
        return Outcome::Failed;
    }
    // Debian builds default to FULL, which syncs on every commit; NORMAL still keeps every
    // committed write across a crash of the process.
    rc = Exec(_db, "PRAGMA synchronous = NORMAL");
    if (rc != SQLITE_OK)
        return fail(rc);

    if (tableCount == 0) {
        rc = Exec(_db, prefs_schema::kCreate);
        if (rc != SQLITE_OK) {
            Exec(_db, "ROLLBACK");
            return fail(rc);
        }
        if (!PrepareStatements(reason)) {
            CloseConnection(false);
            return Outcome::Failed;
        }
    }
    // Take the write lock now, so a second copy of the game fails at start, not mid-play.
    rc = Exec(_db, "BEGIN EXCLUSIVE; COMMIT;");
    if (rc != SQLITE_OK)
        return fail(rc);
    return Outcome::Ready;
}

PlayerPrefs::Outcome PlayerPrefs::LoadExisting(std::string* reason) {
    long long applicationId = 0;
    long long version = 0;
    int rc = QueryInt(_db, "PRAGMA application_id", &applicationId);
    if (rc == SQLITE_OK)
        rc = QueryInt(_db, "PRAGMA user_version", &version);
    if (rc != SQLITE_OK) {
        *reason = Describe(rc, _db);
        return IsUnreadableData(rc) ? Outcome::Unreadable : Outcome::Failed;
    }
    if (applicationId != prefs_schema::kApplicationId) {
        *reason = "it is another program's database, not a preference store";
        return Outcome::Unreadable;
    }
    if (version != prefs_schema::kVersion) {
        *reason = Format("store format {0} is not one this build reads", version);
        return Outcome::Unreadable;
    }

    std::string check;
    rc = QueryText(_db, "PRAGMA quick_check", &check);
    if (rc != SQLITE_OK) {
        *reason = Describe(rc, _db);
        return IsUnreadableData(rc) ? Outcome::Unreadable : Outcome::Failed;
    }
    if (check != "ok") {
        *reason = "integrity check failed: " + check;
        return Outcome::Unreadable;
    }
    if (!PrepareStatements(reason))
        return Outcome::Unreadable;

    Statement select;
    rc = select.Prepare(_db, kSelectAllSql);
    sqlite3_stmt* row = select.Get();
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(row);
        if (rc != SQLITE_ROW)
            break;
        const bool keyIsText = sqlite3_column_type(row, 0) == SQLITE_TEXT;
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)),
                        static_cast<size_t>(sqlite3_column_bytes(row, 0)));
        std::string problem;
        std::optional<PrefValue> value = ReadStoredValue(row, 1, 2, &problem);
        if (!keyIsText) {
            // No write of ours can reach it; it stays until the store is cleared.
            _skippedRows.push_back(
                Format("an entry whose key '{0}' is not text is skipped; only clearing the "
                       "store removes it",
                       key));
        } else if (!value) {
            _skippedRows.push_back(
                Format("entry '{0}' {1}; it reads as missing until the game writes it again", key,
                       problem));
            _unreadableKeys.insert(std::move(key));
        } else {
            _cache.emplace(std::move(key), std::move(*value));
        }
    }
    if (rc != SQLITE_DONE) {
        *reason = Describe(rc, _db);
        return IsUnreadableData(rc) || (rc & 0xff) == SQLITE_ERROR ? Outcome::Unreadable
                                                                   : Outcome::Failed;
    }
    return Outcome::Ready;
}

bool PlayerPrefs::PrepareStatements(std::string* reason) {
    for (auto [statement, sql] : {std::pair{&_upsert, kUpsertSql}, std::pair{&_delete, kDeleteSql},
                                  std::pair{&_deleteAll, kDeleteAllSql}}) {
        if (statement->Prepare(_db, sql) != SQLITE_OK) {
            *reason =
                std::string("the store's table has the wrong layout (") + sqlite3_errmsg(_db) + ")";
            return false;
        }
    }
    return true;
}

void PlayerPrefs::Close() {
    CloseConnection(true);
    _path.clear();
}

void PlayerPrefs::CloseConnection(bool checkpoint) {
    _upsert.Reset();
    _delete.Reset();
    _deleteAll.Reset();
    _cache.clear();
    _unreadableKeys.clear();
    _skippedRows.clear();
    // Closing undoes an open step, as SQLite does with its transaction.
    _transactionDepth = 0;
    _transactionFailed = false;
    _cacheBeforeTransaction.clear();
    _unreadableBeforeTransaction.clear();
    if (_db == nullptr)
        return;
    // A refused file is left exactly as it was found: no checkpoint into it on close.
    if (!checkpoint)
        sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(_db);
    _db = nullptr;
}

}  // namespace engine
