// PrefsReactiveProperty<T>: a reactive value kept in the preference store under its key as
// text, written and saved on every assignment. T is std::string, std::int32_t, float or
// bool (booleans are stored as "True"/"False", numbers with "." as the decimal separator).
//
// Construction reads the store (never writes it): the stored text, or the default's text
// when the key is absent or holds an empty string, is parsed as T. It throws:
// - std::invalid_argument "Unsupported type {0}, check PrefsReactiveProperty description!"
//   for any other T;
// - std::runtime_error naming the key when the stored text does not parse as T (the
//   stored value is never silently replaced by the default);
// - std::logic_error when the kit has no preference store (Kite::Services).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/core/event.h"
#include "engine/core/format.h"
#include "engine/core/reflection.h"
#include "kit/data/value_text.h"

namespace Game::Scripts::Data {

namespace detail {
template <class T>
inline constexpr bool kStorable =
    std::is_same_v<T, std::string> || std::is_same_v<T, std::int32_t> || std::is_same_v<T, float> ||
    std::is_same_v<T, bool>;

// The store's text under KEY: nothing when absent. Throws std::logic_error without a store.
std::string ReadStoredText(const std::string& key, bool* present);
void WriteStoredText(const std::string& key, const std::string& text);

// Parse TEXT (read under KEY) as the value; throws std::runtime_error naming the key.
std::int32_t ParseStoredInt(const std::string& key, const std::string& text);
float ParseStoredFloat(const std::string& key, const std::string& text);
bool ParseStoredBool(const std::string& key, const std::string& text);
}  // namespace detail

template <class T>
class PrefsReactiveProperty {
  public:
    engine::Event<T> ValueChanged;

    PrefsReactiveProperty(std::string key, T defaultValue);

    const T& Value() const { return _value; }
    // Stores VALUE, writes it under the key and saves the store, then tells the listeners.
    void SetValue(T value) {
        _value = std::move(value);
        SaveStringValue();
        ValueChanged.Invoke(_value);
    }

    operator T() const { return _value; }
    static T ValueOf(const PrefsReactiveProperty* property) {
        if (property == nullptr)
            throw std::invalid_argument("Value cannot be null. (Parameter 'property')");
        return property->_value;
    }

    const std::string& Key() const { return _key; }

  private:
    void SaveStringValue() {
        if constexpr (detail::kStorable<T>)
            detail::WriteStoredText(_key, Kite::ValueText(_value));
    }

    std::string _key;
    T _value{};
};

template <class T>
PrefsReactiveProperty<T>::PrefsReactiveProperty(std::string key, T defaultValue)
    : _key(std::move(key)) {
    if constexpr (!detail::kStorable<T>) {
        (void)defaultValue;
        throw std::invalid_argument(
            engine::Format("Unsupported type {0}, check PrefsReactiveProperty description!",
                           engine::TypeNameOf<T>()));
    } else {
        bool present = false;
        std::string text = detail::ReadStoredText(_key, &present);
        if (!present || text.empty())
            text = Kite::ValueText(defaultValue);
        if constexpr (std::is_same_v<T, std::string>)
            _value = std::move(text);
        else if constexpr (std::is_same_v<T, std::int32_t>)
            _value = detail::ParseStoredInt(_key, text);
        else if constexpr (std::is_same_v<T, float>)
            _value = detail::ParseStoredFloat(_key, text);
        else
            _value = detail::ParseStoredBool(_key, text);
    }
}

}  // namespace Game::Scripts::Data
