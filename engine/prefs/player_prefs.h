// The preference store: int, float and string values under string keys, kept in one SQLite
// file. Every write is its own committed transaction, so a write that has returned survives
// the process being killed; reads come from an in-memory copy and never touch the file.
// Writes that only make sense together (a price paid and what it bought) go in one
// PrefsTransaction (prefs_transaction.h): all of them are kept, or none.
// One instance per store file; the app owns it and hands it to the engine. Main thread only.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include "engine/prefs/sqlite_statement.h"

namespace engine {

enum class PrefType { Int, Float, String };

// The alternative's index matches PrefType.
using PrefValue = std::variant<std::int32_t, float, std::string>;

struct PrefEntry {
    std::string key;
    PrefValue value;

    PrefType Type() const { return static_cast<PrefType>(value.index()); }
};

// "int", "float", "string": the names the dump writes.
const char* PrefTypeName(PrefType type);

class PlayerPrefs {
  public:
    // The path that opens a throwaway store kept only in memory (tests, `--prefs :memory:`).
    static constexpr const char* kInMemory = ":memory:";

    PlayerPrefs() = default;
    // Opens PATH; throws std::runtime_error with Open's message when it cannot. Use Open
    // where the failure is to be handled without exceptions.
    explicit PlayerPrefs(const std::string& path);
    ~PlayerPrefs();
    PlayerPrefs(const PlayerPrefs&) = delete;
    PlayerPrefs& operator=(const PlayerPrefs&) = delete;

    // Opens (or creates) the store at PATH, creating its folder. A new store is built whole
    // before it takes the name, so a kill never leaves a half-made one. A file that is not a
    // readable store is moved aside to a timestamped name and a fresh store starts, with a
    // warning naming both files. In a readable store, an entry that cannot be read (its type
    // mark does not match its value, a number out of range) reads as missing, with one
    // warning naming its key; it stays in the file until that key is written or deleted.
    // Returns false with a reason that says what to do when the file cannot be used at all
    // (folder not creatable, no access, in use by another copy).
    bool Open(const std::string& path, std::string* error);
    void Close();
    bool IsOpen() const { return _db != nullptr; }
    const std::string& Path() const { return _path; }

    // Reads give DEFAULTVALUE when the key is missing or holds another type.
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool HasKey(std::string_view key) const;
    // The value under KEY as stored, of whatever type, or nullptr when there is none: for
    // callers that must tell a missing value from one of the wrong type.
    const PrefValue* Find(std::string_view key) const;

    // Writes replace whatever the key held, of any type, and are committed when they return
    // true. On failure (logged) the stored and cached value stay as they were.
    bool SetInt(std::string_view key, std::int32_t value);
    // NaN is refused (SQLite cannot hold it): a NaN reaching the store is a bug upstream.
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    // Writes are already committed; Save also makes them safe from power loss by moving the
    // write-ahead log into the main file. The engine calls Checkpoint on pause and quit.
    bool Save() { return Checkpoint(); }
    bool Checkpoint();

    // Every entry, sorted by key.
    std::vector<PrefEntry> Entries() const;

    // One step of several writes (PrefsTransaction wraps these). Writes between Begin and
    // Commit are read back at once but reach the file together when Commit returns true; a
    // kill before that leaves the file as it was. A write refused inside (a NaN, a failed
    // statement) makes Commit undo every write of the step and return false. A Begin inside
    // a step joins it; only the outermost Commit ends it.
    bool BeginTransaction();
    bool CommitTransaction();
    // Undoes every write of the step, in the file and in the values read back.
    void RollbackTransaction();
    bool InTransaction() const { return _transactionDepth > 0; }

  private:
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using Cache = std::unordered_map<std::string, PrefValue, KeyHash, std::equal_to<>>;
    using KeySet = std::unordered_set<std::string, KeyHash, std::equal_to<>>;

    enum class Outcome { Ready, Unreadable, Failed };

    Outcome OpenFile(const std::string& path, std::string* reason);
    Outcome LoadExisting(std::string* reason);
    bool PrepareStatements(std::string* reason);
    bool Write(std::string_view key, const PrefValue& value);
    bool Run(sqlite3_stmt* statement, std::string_view what, std::string_view key);
    void CloseConnection(bool checkpoint);

    sqlite3* _db = nullptr;
    std::string _path;
    Cache _cache;
    // Entries in the file that could not be read: absent from the cache, still to be
    // replaced or deleted in the file.
    KeySet _unreadableKeys;
    std::vector<std::string> _skippedRows;  // warnings for the loaded file, said once open
    prefs_sqlite::Statement _upsert;
    prefs_sqlite::Statement _delete;
    prefs_sqlite::Statement _deleteAll;

    // The open step: how deep, whether a write in it was refused, and the values as they
    // were before it (restored when it is undone).
    int _transactionDepth = 0;
    bool _transactionFailed = false;
    Cache _cacheBeforeTransaction;
    KeySet _unreadableBeforeTransaction;
};

}  // namespace engine
