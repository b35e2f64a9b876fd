// ReactiveProperty<T>: a value that tells its listeners about every assignment, equal or
// not. Plain class; lives as long as its owner.
//
//   ReactiveProperty<int> cash{100};
//   cash.ValueChanged.AddListener([](int value) { ... });
//   cash.SetValue(120);   // listeners get 120
#pragma once

#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/event.h"
#include "kit/data/value_text.h"

namespace Game::Scripts::Data {

template <class T>
class ReactiveProperty {
  public:
    // Raised with the new value on every SetValue and with the given one on
    // ForceFireValueChanged.
    engine::Event<T> ValueChanged;

    ReactiveProperty() : _value() {}
    explicit ReactiveProperty(T value) : _value(std::move(value)) {}

    const T& Value() const { return _value; }
    void SetValue(T value) {
        _value = std::move(value);
        ValueChanged.Invoke(_value);
    }
    // Tells the listeners VALUE without changing the stored value.
    void ForceFireValueChanged(const T& value) { ValueChanged.Invoke(value); }

    operator T() const { return _value; }
    // The value of a property that may be missing; a missing one is an argument error
    // naming "property".
    static T ValueOf(const ReactiveProperty* property) {
        if (property == nullptr)
            throw std::invalid_argument("Value cannot be null. (Parameter 'property')");
        return property->_value;
    }

    // The value's text; "Null" for an empty pointer.
    std::string ToString() const { return Kite::NullableText(_value); }

  private:
    T _value;
};

}  // namespace Game::Scripts::Data
