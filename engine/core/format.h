// Text formatting with indexed placeholders ("{0} of {1}"), the form stored keys and
// log lines are written in. The standard library here has no <format>.
#pragma once

#include <concepts>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

// Any value as text: numbers in their shortest round-trip form, bools as "True"/"False".
template <class T>
std::string ToText(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(value));
    } else if constexpr (std::is_integral_v<T>) {
        return std::to_string(value);
    } else if constexpr (std::is_enum_v<T>) {
        return std::to_string(static_cast<std::underlying_type_t<T>>(value));
    } else {
        std::ostringstream out;
        out << value;
        return out.str();
    }
}

namespace detail {
std::string FormatIndexed(std::string_view pattern, const std::string* args, int count);
}

// Replaces "{N}" with the N-th argument; "{{" and "}}" stand for braces. A placeholder
// with no argument is left as it stands, so a wrong pattern shows up in the output.
template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return detail::FormatIndexed(pattern, nullptr, 0);
    } else {
        const std::string texts[] = {ToText(args)...};
        return detail::FormatIndexed(pattern, texts, static_cast<int>(sizeof...(Args)));
    }
}

// Whole number with digit grouping ("n0"): 1234567 -> "1,234,567".
std::string FormatGrouped(long long value);

}  // namespace engine
