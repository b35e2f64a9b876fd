// Opening the preference store: creating or checking the file, loading the cache, and moving
// an unreadable file aside so a fresh store can start.
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/prefs/move_aside.h"
#include "engine/prefs/player_prefs.h"
#include "engine/prefs/prefs_location.h"

namespace engine {
namespace {

using prefs_sqlite::Describe;
using prefs_sqlite::Exec;
using prefs_sqlite::IsUnreadableData;
using prefs_sqlite::QueryInt;
using prefs_sqlite::QueryText;
using prefs_sqlite::Statement;

// Marks the file as ours ("CQPF"), so another program's database is never taken for a store.
constexpr long long kApplicationId = 0x43515046;
constexpr long long kSchemaVersion = 1;

// WITHOUT ROWID: the key is the only index, which keeps an upsert to one b-tree write.
constexpr const char* kCreateSchema =
    "BEGIN;"
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT NULL)"
    " WITHOUT ROWID;"
    "PRAGMA application_id = 1129402438;"
    "PRAGMA user_version = 1;"
    "COMMIT;";
static_assert(kApplicationId == 1129402438);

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
    // SQLite would take a zero-length file for a new empty database, but we never leave
    // one behind: something else truncated it.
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
        outcome = OpenFile(path, &reason);
    }

    if (outcome != Outcome::Ready) {
        if (error != nullptr)
            *error = "cannot open the preference store '" + path + "': " + reason;
        return false;
    }
    _path = path;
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
        rc = Exec(_db, kCreateSchema);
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
    if (applicationId != kApplicationId) {
        *reason = "it is another program's database, not a preference store";
        return Outcome::Unreadable;
    }
    if (version != kSchemaVersion) {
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
        if (sqlite3_column_type(row, 0) != SQLITE_TEXT) {
            *reason = "an entry has a key that is not text";
            return Outcome::Unreadable;
        }
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)),
                        static_cast<size_t>(sqlite3_column_bytes(row, 0)));
        const long long type = sqlite3_column_int64(row, 1);
        const int storage = sqlite3_column_type(row, 2);
        PrefValue value;
        if (type == static_cast<int>(PrefType::Int) && storage == SQLITE_INTEGER) {
            long long number = sqlite3_column_int64(row, 2);
            if (number < std::numeric_limits<std::int32_t>::min() ||
                number > std::numeric_limits<std::int32_t>::max()) {
                *reason = "entry '" + key + "' holds an integer out of range";
                return Outcome::Unreadable;
            }
            value = static_cast<std::int32_t>(number);
        } else if (type == static_cast<int>(PrefType::Float) && storage == SQLITE_FLOAT) {
            value = static_cast<float>(sqlite3_column_double(row, 2));
        } else if (type == static_cast<int>(PrefType::String) && storage == SQLITE_TEXT) {
            value = std::string(reinterpret_cast<const char*>(sqlite3_column_text(row, 2)),
                                static_cast<size_t>(sqlite3_column_bytes(row, 2)));
        } else {
            *reason = "entry '" + key + "' has a type that does not match its value";
            return Outcome::Unreadable;
        }
        _cache.emplace(std::move(key), std::move(value));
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
    if (_db == nullptr)
        return;
    // A refused file is left exactly as it was found: no checkpoint into it on close.
    if (!checkpoint)
        sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(_db);
    _db = nullptr;
}

}  // namespace engine
