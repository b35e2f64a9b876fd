// The preference store's steps of several writes: one SQLite transaction, with the values
// read back restored when it is undone.
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "engine/prefs/prefs_transaction.h"

namespace engine {

using prefs_sqlite::Describe;
using prefs_sqlite::Exec;

bool PlayerPrefs::BeginTransaction() {
    if (_db == nullptr) {
        Debug::LogError("preference store is not open; the step of several writes was not begun");
        return false;
    }
    if (_transactionDepth > 0) {
        ++_transactionDepth;
        return true;
    }
    const int rc = Exec(_db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) {
        Debug::LogError(
            Format("preference store '{0}': cannot begin a step of several writes ({1})", _path,
                   Describe(rc, _db)));
        return false;
    }
    _transactionDepth = 1;
    _transactionFailed = false;
    _cacheBeforeTransaction = _cache;
    _unreadableBeforeTransaction = _unreadableKeys;
    return true;
}

bool PlayerPrefs::CommitTransaction() {
    if (_transactionDepth == 0) {
        Debug::LogError("preference store: commit without a step of several writes begun");
        return false;
    }
    if (_transactionDepth > 1) {
        --_transactionDepth;
        return !_transactionFailed;
    }
    if (_transactionFailed) {
        Debug::LogError(Format(
            "preference store '{0}': a write of a step failed, so none of its writes were kept",
            _path));
        RollbackTransaction();
        return false;
    }
    const int rc = Exec(_db, "COMMIT");
    if (rc != SQLITE_OK) {
        Debug::LogError(
            Format("preference store '{0}': cannot keep a step of several writes ({1}); "
                   "none of them were kept",
                   _path, Describe(rc, _db)));
        RollbackTransaction();
        return false;
    }
    _transactionDepth = 0;
    _cacheBeforeTransaction.clear();
    _unreadableBeforeTransaction.clear();
    return true;
}

void PlayerPrefs::RollbackTransaction() {
    if (_transactionDepth == 0)
        return;
    if (_transactionDepth > 1) {
        // An inner step cannot undo alone: the outer one will fail and undo everything.
        --_transactionDepth;
        _transactionFailed = true;
        return;
    }
    // SQLite may already have ended the transaction itself after a failure.
    if (_db != nullptr && sqlite3_get_autocommit(_db) == 0) {
        const int rc = Exec(_db, "ROLLBACK");
        if (rc != SQLITE_OK)
            Debug::LogError(
                Format("preference store '{0}': cannot undo a step of several writes "
                       "({1})",
                       _path, Describe(rc, _db)));
    }
    _cache = std::move(_cacheBeforeTransaction);
    _unreadableKeys = std::move(_unreadableBeforeTransaction);
    _cacheBeforeTransaction.clear();
    _unreadableBeforeTransaction.clear();
    _transactionDepth = 0;
    _transactionFailed = false;
}

PrefsTransaction::PrefsTransaction(PlayerPrefs* prefs) : _prefs(prefs) {
    _open = _prefs != nullptr && _prefs->BeginTransaction();
}

PrefsTransaction::~PrefsTransaction() {
    if (_open)
        _prefs->RollbackTransaction();
}

bool PrefsTransaction::Commit() {
    if (!_open)
        return false;
    _open = false;
    return _prefs->CommitTransaction();
}

}  // namespace engine
