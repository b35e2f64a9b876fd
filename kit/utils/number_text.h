// Numbers as the kit writes and reads them in stored text and log lines: the shortest text
// that reads back to the same value (0.1f is "0.1", 2.0f is "2"), and strict parsing of
// whole and decimal numbers. The decimal separator is always "."; there is no digit grouping.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Kite {

std::string FloatText(float value);
std::string DoubleText(double value);

// Surrounding spaces and a leading "+" or "-" are allowed; anything else that is not part of
// the number, or a value out of range, gives nothing.
std::optional<std::int32_t> ParseInt32(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
// "True" or "False", in any letter case, surrounding spaces allowed.
std::optional<bool> ParseBool(std::string_view text);

}  // namespace Kite
