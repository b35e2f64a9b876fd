// The preference store over SQLite: open and recovery, the read cache, write-through writes.
#include "engine/prefs/player_prefs.h"

#include <algorithm>
#include <bit>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/prefs/move_aside.h"
#include "engine/prefs/prefs_location.h"

namespace engine {
namespace {

using prefs_sqlite::BindText;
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

// What a failed SQLite call means for the player, and what to do about it.
std::string Describe(int resultCode, sqlite3* db) {
    std::string detail = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(resultCode);
    switch (resultCode & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "the file is in use by another running copy of the game (" + detail +
                   "); close that copy or pass --prefs PATH";
        case SQLITE_READONLY:
        case SQLITE_PERM:
            return "the file cannot be written (" + detail +
                   "); make it writable or pass --prefs PATH";
        case SQLITE_CANTOPEN:
            return "the file cannot be opened (" + detail +
                   "); check that the path names a file you may write, or pass --prefs PATH";
        case SQLITE_FULL:
            return "the disk is full (" + detail + "); free some space";
        default:
            if (IsUnreadableData(resultCode))
                return detail;
            return detail + "; check the disk or pass --prefs PATH";
    }
}

// Bitwise sameness, so -0.0 over 0.0 is still written.
bool SameValue(const PrefValue& a, const PrefValue& b) {
    if (a.index() != b.index())
        return false;
    if (const float* value = std::get_if<float>(&a)) {
        return std::bit_cast<std::uint32_t>(*value) ==
               std::bit_cast<std::uint32_t>(std::get<float>(b));
    }
    return a == b;
}

bool FileIsEmpty(const std::string& path) {
    std::error_code failure;
    return std::filesystem::is_regular_file(path, failure) &&
           std::filesystem::file_size(path, failure) == 0 && !failure;
}

}  // namespace

const char* PrefTypeName(PrefType type) {
    switch (type) {
        case PrefType::Int:
            return "int";
        case PrefType::Float:
            return "float";
        case PrefType::String:
            return "string";
    }
    return "unknown";
}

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
        if (rc != SQLITE_ROW) break;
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

std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t defaultValue) const {
    auto found = _cache.find(key);
    if (found == _cache.end())
        return defaultValue;
    const auto* value = std::get_if<std::int32_t>(&found->second);
    return value != nullptr ? *value : defaultValue;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) const {
    auto found = _cache.find(key);
    if (found == _cache.end())
        return defaultValue;
    const auto* value = std::get_if<float>(&found->second);
    return value != nullptr ? *value : defaultValue;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) const {
    auto found = _cache.find(key);
    if (found != _cache.end()) {
        if (const auto* value = std::get_if<std::string>(&found->second))
            return *value;
    }
    return std::string(defaultValue);
}

bool PlayerPrefs::HasKey(std::string_view key) const {
    return _cache.find(key) != _cache.end();
}

bool PlayerPrefs::SetInt(std::string_view key, std::int32_t value) {
    return Write(key, PrefValue(value));
}

bool PlayerPrefs::SetFloat(std::string_view key, float value) {
    if (value != value) {
        Debug::LogError(Format("preference store: refused to store NaN under '{0}'", key));
        return false;
    }
    return Write(key, PrefValue(value));
}

bool PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    return Write(key, PrefValue(std::string(value)));
}

bool PlayerPrefs::Write(std::string_view key, const PrefValue& value) {
    if (_db == nullptr) {
        Debug::LogError(Format("preference store is not open; '{0}' was not saved", key));
        return false;
    }
    auto found = _cache.find(key);
    if (found != _cache.end() && SameValue(found->second, value))
        return true;  // already stored

    sqlite3_stmt* statement = _upsert.Get();
    int rc = BindText(statement, 1, key);
    if (rc == SQLITE_OK)
        rc = sqlite3_bind_int(statement, 2, static_cast<int>(value.index()));
    if (rc == SQLITE_OK) {
        if (const auto* number = std::get_if<std::int32_t>(&value)) {
            rc = sqlite3_bind_int(statement, 3, *number);
        } else if (const auto* real = std::get_if<float>(&value)) {
            rc = sqlite3_bind_double(statement, 3, static_cast<double>(*real));
        } else {
            rc = BindText(statement, 3, std::get<std::string>(value));
        }
    }
    if (rc != SQLITE_OK) {
        sqlite3_clear_bindings(statement);
        Debug::LogError(Format("preference store '{0}': cannot save '{1}' ({2})", _path, key,
                               sqlite3_errstr(rc)));
        return false;
    }
    if (!Run(statement, "save", key))
        return false;
    if (found != _cache.end()) {
        found->second = value;
    } else {
        _cache.emplace(std::string(key), value);
    }
    return true;
}

bool PlayerPrefs::Run(sqlite3_stmt* statement, std::string_view what, std::string_view key) {
    int rc = sqlite3_step(statement);
    std::string failure = rc == SQLITE_DONE ? std::string() : Describe(rc, _db);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (rc == SQLITE_DONE)
        return true;
    Debug::LogError(
        Format("preference store '{0}': cannot {1} '{2}' ({3})", _path, what, key, failure));
    return false;
}

bool PlayerPrefs::DeleteKey(std::string_view key) {
    if (_db == nullptr) {
        Debug::LogError(Format("preference store is not open; '{0}' was not deleted", key));
        return false;
    }
    auto found = _cache.find(key);
    if (found == _cache.end())
        return true;
    sqlite3_stmt* statement = _delete.Get();
    int rc = BindText(statement, 1, key);
    if (rc != SQLITE_OK || !Run(statement, "delete", key))
        return false;
    _cache.erase(found);
    return true;
}

bool PlayerPrefs::DeleteAll() {
    if (_db == nullptr) {
        Debug::LogError("preference store is not open; nothing was deleted");
        return false;
    }
    if (!Run(_deleteAll.Get(), "delete", "every key"))
        return false;
    _cache.clear();
    return true;
}

bool PlayerPrefs::Checkpoint() {
    if (_db == nullptr)
        return false;
    if (_path == kInMemory)
        return true;
    int rc = sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc == SQLITE_OK)
        return true;
    Debug::LogError(Format("preference store '{0}': cannot save to the main file ({1})", _path,
                           Describe(rc, _db)));
    return false;
}

std::vector<PrefEntry> PlayerPrefs::Entries() const {
    std::vector<PrefEntry> entries;
    entries.reserve(_cache.size());
    for (const auto& [key, value] : _cache)
        entries.push_back({key, value});
    std::sort(entries.begin(), entries.end(),
              [](const PrefEntry& a, const PrefEntry& b) { return a.key < b.key; });
    return entries;
}

}  // namespace engine
