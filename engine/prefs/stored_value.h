// Reading one stored value back into a PrefValue, or saying why it cannot be: a row whose
// type mark does not match what it holds, or a number the type cannot hold. The store skips
// such a row alone instead of refusing the whole file. Internal to engine/prefs.
#pragma once

#include <sqlite3.h>

#include <optional>
#include <string>

#include "engine/prefs/player_prefs.h"

namespace engine {

// The value in columns TYPECOLUMN (the PrefType mark) and VALUECOLUMN of the current row of
// STATEMENT. Nothing, with PROBLEM saying what is wrong ("holds 4294967296, which does not
// fit a 32-bit int"), when the row cannot be read.
std::optional<PrefValue> ReadStoredValue(sqlite3_stmt* statement, int typeColumn, int valueColumn,
                                         std::string* problem);

}  // namespace engine
