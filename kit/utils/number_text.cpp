// Shortest round-trip number text and strict number parsing (from_chars based).
#include "kit/utils/number_text.h"

#include <charconv>
#include <cmath>

namespace Kite {

namespace {
// Writes numbers with to_chars and reads them with from_chars, neither of which depends on the
// locale. Both number parsers trim the text, drop a leading plus, convert, and accept the result
// only if every remaining character was used. ParseBool shares the trimming but compares whole
// words.
std::string_view Trim(std::string_view text) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return text;
}

// Drops a leading "+" (from_chars takes only "-").
std::string_view WithoutPlus(std::string_view text) {
    // A lone "+" stays and fails to parse. So does "+-5", which would otherwise lose its plus and
    // read as -5.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-')
        text.remove_prefix(1);
    return text;
}

template <class T>
std::string ShortestText(T value) {
    char buffer[64];
    // Without a precision argument to_chars gives the shortest text that reads back exactly. It
    // writes no terminating null, so result.ptr marks the end.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}
}  // namespace

std::string FloatText(float value) {
    return ShortestText(value);
}

std::string DoubleText(double value) {
    return ShortestText(value);
}

std::optional<std::int32_t> ParseInt32(std::string_view text) {
    text = WithoutPlus(Trim(text));
    std::int32_t value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // "12a" fails because parsing stops at the "a", and "2147483648" fails with a range error.
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<float> ParseFloat(std::string_view text) {
    text = WithoutPlus(Trim(text));
    float value = 0;
    auto result =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<bool> ParseBool(std::string_view text) {
    text = Trim(text);
    auto equalsIgnoringCase = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i) {
            // Only the first argument is lowered, so the second must already be lower-case.
            char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
            if (x != b[i])
                return false;
        }
        return true;
    };
    if (equalsIgnoringCase(text, "true"))
        return true;
    if (equalsIgnoringCase(text, "false"))
        return false;
    return std::nullopt;
}

}  // namespace Kite
