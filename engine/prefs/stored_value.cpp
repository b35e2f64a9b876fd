// Checks a stored row's type mark against what SQLite holds, and the ranges of numbers.
#include "engine/prefs/stored_value.h"

#include <cmath>
#include <limits>
#include <string_view>

#include "engine/core/format.h"

namespace engine {
namespace {

// Turns the current row of a statement into a PrefValue through three checks: the mark must be a
// known type, the value's storage class must match that type, and a number must fit in 32 bits.
// The first check that fails writes a phrase into the problem text and returns nothing. The
// helpers above the reader supply wording for those phrases, and the text helper also reads string
// values.
const char* StorageName(int storage) {
    switch (storage) {
        case SQLITE_INTEGER:
            return "an integer";
        case SQLITE_FLOAT:
            return "a real number";
        case SQLITE_TEXT:
            return "text";
        case SQLITE_BLOB:
            return "binary data";
        default:
            return "nothing";
    }
}

std::string_view ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (text == nullptr)
        return {};
    // The view points into memory SQLite owns, which a later step or finalize invalidates, so
    // callers must use or copy it at once.
    return {text, static_cast<size_t>(sqlite3_column_bytes(statement, column))};
}

}  // namespace

std::optional<PrefValue> ReadStoredValue(sqlite3_stmt* statement, int typeColumn, int valueColumn,
                                         std::string* problem) {
    // Storage classes first: a conversion made by a column read would change them.
    const int markStorage = sqlite3_column_type(statement, typeColumn);
    const int storage = sqlite3_column_type(statement, valueColumn);
    // A mark not stored as an integer becomes -1 and fails the range check. Reading it directly
    // would let SQLite convert the text '1' into a valid-looking 1.
    const long long mark =
        markStorage == SQLITE_INTEGER ? sqlite3_column_int64(statement, typeColumn) : -1;
    // String must stay the highest mark: a type added after it would be refused here.
    if (mark < 0 || mark > static_cast<int>(PrefType::String)) {
        *problem = Format("has the unknown type mark '{0}'", ColumnText(statement, typeColumn));
        return std::nullopt;
    }
    const auto type = static_cast<PrefType>(mark);
    // The match is strict: a Float mark over a stored INTEGER 3 is refused, although SQLite could
    // convert it.
    const int expected = type == PrefType::Int     ? SQLITE_INTEGER
                         : type == PrefType::Float ? SQLITE_FLOAT
                                                   : SQLITE_TEXT;
    if (storage != expected) {
        *problem = Format("is marked {0} but holds {1}", PrefTypeName(type), StorageName(storage));
        return std::nullopt;
    }
    switch (type) {
        case PrefType::Int: {
            const long long number = sqlite3_column_int64(statement, valueColumn);
            // Compared in 64 bits before narrowing; 2147483647 passes, while 4294967296 would
            // otherwise be cut down to 0.
            if (number < std::numeric_limits<std::int32_t>::min() ||
                number > std::numeric_limits<std::int32_t>::max()) {
                *problem = Format("holds {0}, which does not fit a 32-bit int", number);
                return std::nullopt;
            }
            return PrefValue(static_cast<std::int32_t>(number));
        }
        case PrefType::Float: {
            const double real = sqlite3_column_double(statement, valueColumn);
            // An infinity passes and stays infinite as a float. A finite 1e39 is refused, since a
            // float has no finite value that large.
            if (std::isfinite(real) && std::fabs(real) > std::numeric_limits<float>::max()) {
                *problem = Format("holds {0}, which does not fit a float",
                                  ColumnText(statement, valueColumn));
                return std::nullopt;
            }
            return PrefValue(static_cast<float>(real));
        }
        case PrefType::String:
            return PrefValue(std::string(ColumnText(statement, valueColumn)));
    }
    return std::nullopt;
}

}  // namespace engine
