/*
 * Fills indexed placeholders from arguments already turned into text, in one pass that never
 * rescans inserted text, and groups the digits of whole numbers.
 */
#include "engine/core/format.h"

namespace engine::detail {

std::string FormatIndexed(std::string_view pattern, const std::string* args, int count) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        // Doubled braces are taken first, so "{{0}}" gives "{0}" and not an argument.
        if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c == '{') {
            size_t close = pattern.find('}', i);
            if (close != std::string_view::npos && close > i + 1) {
                std::string_view digits = pattern.substr(i + 1, close - i - 1);
                bool numeric = digits.find_first_not_of("0123456789") == std::string_view::npos;
                // At most five digits, so stoi stays within int; a longer index is copied as plain
                // text.
                if (numeric && digits.size() < 6) {
                    int index = std::stoi(std::string(digits));
                    if (index < count) {
                        out += args[index];
                        i = close;
                        continue;
                    }
                }
            }
        }
        out += c;
    }
    return out;
}

}  // namespace engine::detail

namespace engine {

std::string FormatGrouped(long long value) {
    bool negative = value < 0;
    // Negating as unsigned also works for the lowest long long, whose positive value does not fit
    // the signed type.
    unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value)
                                            : static_cast<unsigned long long>(value);
    std::string digits = std::to_string(magnitude);
    std::string out;
    // Length of the short first group: 1234567 has 7 digits, so lead is 1 and commas go before
    // positions 1 and 4. With 6 digits lead is 0, and the i != 0 test prevents a leading comma.
    int lead = static_cast<int>(digits.size() % 3);
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i != 0 && (static_cast<int>(i) - lead) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

}  // namespace engine
