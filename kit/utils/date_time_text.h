// Local wall-clock moments as text, by custom patterns of the letters yyyy (four-digit
// year), MM, dd, HH (24-hour), mm, ss (two digits each); every other character stands for
// itself (so "yyyy.MM.dd" uses real full stops whatever the locale). Parsing is exact: each
// field has exactly its digits, the literal characters must match, the moment must exist.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "kit/utils/kite_services.h"

namespace Kite {

// Fractions of a second are dropped.
std::string FormatDateTime(LocalDateTime moment, std::string_view pattern);
std::optional<LocalDateTime> ParseDateTimeExact(std::string_view text, std::string_view pattern);

// A moment from its fields; nothing when they name no real moment (month 13, 30 February).
std::optional<LocalDateTime> MakeLocalDateTime(int year, int month, int day, int hour = 0,
                                               int minute = 0, int second = 0);

}  // namespace Kite
