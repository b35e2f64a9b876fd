// Text forms of the values the kit stores and shows: text as it is (C strings included), a
// character as itself, whole numbers in decimal, floats in their shortest round-trip form,
// booleans as "True"/"False".
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/format.h"
#include "kit/utils/number_text.h"

namespace Kite {

template <class T>
std::string ValueText(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_same_v<T, char>) {
        return std::string(1, value);
    } else if constexpr (std::is_same_v<T, float>) {
        return FloatText(value);
    } else if constexpr (std::is_same_v<T, double>) {
        return DoubleText(value);
    } else {
        return engine::ToText(value);
    }
}

// As ValueText, with "Null" for an empty pointer (raw or shared).
template <class T>
std::string NullableText(const T& value) {
    if constexpr (std::is_pointer_v<T> || std::is_same_v<T, std::nullptr_t>) {
        if (value == nullptr)
            return "Null";
        // A character pointer is a C string: its text, not its first character.
        if constexpr (std::is_convertible_v<T, std::string_view>)
            return std::string(std::string_view(value));
        else if constexpr (requires { ValueText(*value); })
            return ValueText(*value);
        else
            return "Object";
    } else if constexpr (requires {
                             value.get();
                             value == nullptr;
                         }) {
        if (value == nullptr)
            return "Null";
        return ValueText(*value);
    } else {
        return ValueText(value);
    }
}

}  // namespace Kite
