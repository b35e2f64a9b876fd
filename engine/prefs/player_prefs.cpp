// The preference store's reads from the cache and its write-through writes.
#include "engine/prefs/player_prefs.h"

#include <algorithm>
#include <bit>

#include "engine/core/format.h"
#include "engine/core/log.h"

namespace engine {
namespace {

using prefs_sqlite::BindText;
using prefs_sqlite::Describe;

// Bitwise sameness, so -0.0 over 0.0 is still written.
bool SameValue(const PrefValue& a, const PrefValue& b) {
    // The type is part of the value: the int 1 and the float 1.0 differ, so changing a key's type
    // is written.
    if (a.index() != b.index())
        return false;
    if (const float* value = std::get_if<float>(&a)) {
        return std::bit_cast<std::uint32_t>(*value) ==
               std::bit_cast<std::uint32_t>(std::get<float>(b));
    }
    return a == b;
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
    // Reached only by a number cast to PrefType that matches none of its names.
    return "unknown";
}

// Reads the cache alone and never converts: a key holding the float 3.0 gives defaultValue here,
// just as a missing key does.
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

// Returns a copy, so the result outlives later writes and deletes. A value of another type gives
// the default.
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) const {
    auto found = _cache.find(key);
    if (found != _cache.end()) {
        if (const auto* value = std::get_if<std::string>(&found->second))
            return *value;
    }
    return std::string(defaultValue);
}

// True for a value of any type, so a typed getter can still return its default. A key known only
// to _unreadableKeys counts as absent.
bool PlayerPrefs::HasKey(std::string_view key) const {
    return _cache.find(key) != _cache.end();
}

// The pointer leads into the cache: an overwrite changes the value behind it, and deleting the key
// leaves it dangling.
const PrefValue* PlayerPrefs::Find(std::string_view key) const {
    auto found = _cache.find(key);
    return found != _cache.end() ? &found->second : nullptr;
}

bool PlayerPrefs::SetInt(std::string_view key, std::int32_t value) {
    return Write(key, PrefValue(value));
}

bool PlayerPrefs::SetFloat(std::string_view key, float value) {
    // NaN is the only float unequal to itself. SQLite would turn it into NULL, so it is refused
    // before it reaches the statement, and an open transaction is marked as failed.
    if (value != value) {
        Debug::LogError(Format("preference store: refused to store NaN under '{0}'", key));
        _transactionFailed = _transactionDepth > 0;
        return false;
    }
    return Write(key, PrefValue(value));
}

bool PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    return Write(key, PrefValue(std::string(value)));
}

// Saves to the database first and touches the cache only after that succeeds, so a failed save
// leaves the cached value as it was. Every setter ends here.
bool PlayerPrefs::Write(std::string_view key, const PrefValue& value) {
    if (_db == nullptr) {
        Debug::LogError(Format("preference store is not open; '{0}' was not saved", key));
        return false;
    }
    auto found = _cache.find(key);
    // An unchanged value costs no database work and reports success.
    if (found != _cache.end() && SameValue(found->second, value))
        return true;  // already stored

    sqlite3_stmt* statement = _upsert.Get();
    int rc = BindText(statement, 1, key);
    // The variant's index is stored as the type number, so the order of PrefValue's alternatives
    // is part of the stored format.
    if (rc == SQLITE_OK)
        rc = sqlite3_bind_int(statement, 2, static_cast<int>(value.index()));
    if (rc == SQLITE_OK) {
        if (const auto* number = std::get_if<std::int32_t>(&value)) {
            rc = sqlite3_bind_int(statement, 3, *number);
        } else if (const auto* real = std::get_if<float>(&value)) {
            // Each float fits a double exactly, so widening loses nothing.
            rc = sqlite3_bind_double(statement, 3, static_cast<double>(*real));
        } else {
            rc = BindText(statement, 3, std::get<std::string>(value));
        }
    }
    if (rc != SQLITE_OK) {
        // The statement is reused and Run, which normally clears it, is not reached on this path.
        sqlite3_clear_bindings(statement);
        if (_transactionDepth > 0)
            _transactionFailed = true;
        Debug::LogError(Format("preference store '{0}': cannot save '{1}' ({2})", _path, key,
                               sqlite3_errstr(rc)));
        return false;
    }
    if (!Run(statement, "save", key))
        return false;
    // Nothing has changed the cache since the lookup, so the iterator is still good.
    if (found != _cache.end()) {
        found->second = value;
    } else {
        _cache.emplace(std::string(key), value);
        // The save has put a readable value under this key, so it no longer belongs among the
        // unreadable ones.
        if (auto unreadable = _unreadableKeys.find(key); unreadable != _unreadableKeys.end())
            _unreadableKeys.erase(unreadable);
    }
    return true;
}

// Steps a bound statement once and leaves it ready for its next use, whatever the outcome. Only
// SQLITE_DONE is success, so a statement that returns rows would count as failed. A failure inside
// a transaction marks the whole transaction.
bool PlayerPrefs::Run(sqlite3_stmt* statement, std::string_view what, std::string_view key) {
    int rc = sqlite3_step(statement);
    // The message is taken before the reset, because later SQLite calls on the connection can
    // replace it.
    std::string failure = rc == SQLITE_DONE ? std::string() : Describe(rc, _db);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (rc == SQLITE_DONE)
        return true;
    if (_transactionDepth > 0)
        _transactionFailed = true;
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
    auto unreadable = _unreadableKeys.find(key);
    // Deleting a key that is in neither collection succeeds without touching the database. An
    // unreadable key still has a row, so it goes through the statement.
    if (found == _cache.end() && unreadable == _unreadableKeys.end())
        return true;
    sqlite3_stmt* statement = _delete.Get();
    int rc = BindText(statement, 1, key);
    if (rc != SQLITE_OK) {
        if (_transactionDepth > 0)
            _transactionFailed = true;
        return false;
    }
    if (!Run(statement, "delete", key))
        return false;
    // Both collections change only after the row is gone, so a failed delete leaves the key
    // visible.
    if (found != _cache.end())
        _cache.erase(found);
    if (unreadable != _unreadableKeys.end())
        _unreadableKeys.erase(unreadable);
    return true;
}

bool PlayerPrefs::DeleteAll() {
    if (_db == nullptr) {
        Debug::LogError("preference store is not open; nothing was deleted");
        return false;
    }
    // The statement takes no parameters; "every key" only fills the place of the key in Run's
    // message.
    if (!Run(_deleteAll.Get(), "delete", "every key"))
        return false;
    _cache.clear();
    _unreadableKeys.clear();
    return true;
}

// Copies the WAL into the main file and cuts it to zero length. An in-memory store has no file to
// save to and succeeds at once, while a closed store returns false without a log line.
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
    // Sorted so the result does not depend on the cache's own order. The comparison is by bytes,
    // so "Z" comes before "a".
    std::sort(entries.begin(), entries.end(),
              [](const PrefEntry& a, const PrefEntry& b) { return a.key < b.key; });
    return entries;
}

}  // namespace engine
