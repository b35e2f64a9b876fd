// Owning SQLite statement wrapper and one-shot query helpers for the preference store.
#include "engine/prefs/sqlite_statement.h"

#include <climits>

namespace engine::prefs_sqlite {

// Compiles, binds and runs SQL through SQLite's C interface and hands its result codes back to the
// caller. A Statement owns one compiled handle, which Reset finalizes before a new compile and
// again on destruction. The one-shot queries build a local Statement, step it once and let scope
// exit finalize it. Describe turns a failed code into a message for the player.
int Statement::Prepare(sqlite3* db, std::string_view sql) {
    Reset();
    return sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()),
                              SQLITE_PREPARE_PERSISTENT, &_statement, nullptr);
}

void Statement::Reset() {
    if (_statement != nullptr) {
        sqlite3_finalize(_statement);
        // Clearing the pointer makes a repeated Reset harmless; without it the destructor would
        // finalize the same handle twice.
        _statement = nullptr;
    }
}

int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // The bind call takes an int length. A larger size could turn negative in the cast, and SQLite
    // reads a negative length as "up to the terminating zero".
    if (text.size() > static_cast<size_t>(INT_MAX))
        return SQLITE_TOOBIG;
    // SQLITE_STATIC: the caller keeps the text alive until the step; no copy per write.
    return sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                             SQLITE_STATIC);
}

int Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

int QueryText(sqlite3* db, const char* sql, std::string* value) {
    value->clear();
    Statement statement;
    int rc = statement.Prepare(db, sql);
    if (rc != SQLITE_OK)
        return rc;
    rc = sqlite3_step(statement.Get());
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.Get(), 0));
        // SQL NULL comes back as a null pointer and leaves the value empty, so the caller cannot
        // tell NULL, empty text and a missing row apart.
        if (text != nullptr) {
            // Copied here because the column memory goes away when the statement is finalized on
            // return.
            value->assign(text, static_cast<size_t>(sqlite3_column_bytes(statement.Get(), 0)));
        }
        return SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int QueryInt(sqlite3* db, const char* sql, long long* value) {
    *value = 0;
    Statement statement;
    int rc = statement.Prepare(db, sql);
    if (rc != SQLITE_OK)
        return rc;
    rc = sqlite3_step(statement.Get());
    if (rc == SQLITE_ROW) {
        *value = sqlite3_column_int64(statement.Get(), 0);
        return SQLITE_OK;
    }
    // SQLITE_DONE means the query ran but gave no row, which counts as success with the 0 set
    // above.
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool IsUnreadableData(int resultCode) {
    // Extended codes keep the primary code in their low byte: 267 & 0xff is 11, SQLITE_CORRUPT.
    int primary = resultCode & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string Describe(int resultCode, sqlite3* db) {
    // The connection's message is more precise, when it is about this failure.
    const bool connectionKnows =
        db != nullptr && (sqlite3_errcode(db) & 0xff) == (resultCode & 0xff);
    // The connection may have moved on since the failure, as when a ROLLBACK follows a failed
    // create. Its code then no longer matches and the generic text for resultCode is used.
    std::string detail = connectionKnows ? sqlite3_errmsg(db) : sqlite3_errstr(resultCode);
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

}  // namespace engine::prefs_sqlite
