// Small owning wrappers over SQLite handles for the preference store: a prepared statement
// that finalizes itself, and one-shot helpers for setup statements.
#pragma once

#include <sqlite3.h>

#include <string>
#include <string_view>

namespace engine::prefs_sqlite {

class Statement {
  public:
    Statement() = default;
    ~Statement() { Reset(); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Compiles SQL for repeated use. Returns the SQLite result code (SQLITE_OK on success).
    int Prepare(sqlite3* db, std::string_view sql);
    void Reset();

    sqlite3_stmt* Get() const { return _statement; }
    explicit operator bool() const { return _statement != nullptr; }

  private:
    sqlite3_stmt* _statement = nullptr;
};

// Binds text without copying; the text must outlive the statement's next step.
int BindText(sqlite3_stmt* statement, int index, std::string_view text);

// Runs SQL that returns no rows we need (setup, pragmas that only set).
int Exec(sqlite3* db, const char* sql);

// Runs SQL whose first column of the first row is wanted as text (pragmas that report).
// Returns the SQLite result code; `value` is empty when there is no row.
int QueryText(sqlite3* db, const char* sql, std::string* value);
int QueryInt(sqlite3* db, const char* sql, long long* value);

// True for result codes that mean "the file is not a store we can read" rather than
// "we cannot get at the file".
bool IsUnreadableData(int resultCode);

// What a failed call means for the player, and what to do about it (for messages).
std::string Describe(int resultCode, sqlite3* db);

}  // namespace engine::prefs_sqlite
