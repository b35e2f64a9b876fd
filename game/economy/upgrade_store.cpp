// Checked reads of the upgrade screen's stored values and its key names.
#include "game/economy/upgrade_store.h"

#include <cmath>
#include <variant>

#include "engine/core/close_names.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"

namespace game::upgrade_store {

// Builds the upgrade screen's preference keys, reads the values under them with checks, and works
// out prices. All three key builders go through Key and so through TruckTypeName, which means that
// a changed enumerator name changes the keys and orphans what is already saved. ReadPrice returns
// nothing for a missing or refused price, and PriceAfter can then rebuild it from the base price
// and the levels bought.
std::string TruckTypeName(TruckType type) {
    if (const char* name = engine::EnumName(type))
        return name;
    return "Truck" + std::to_string(static_cast<int>(type));
}

namespace {
std::string Key(std::string_view prefix, TruckType type, std::string_view buttonId) {
    std::string key(prefix);
    key += TruckTypeName(type);
    key += buttonId;
    return key;
}

// Text and float are tried first, so the last line takes an int32 for granted; a further type
// added to PrefValue needs its own branch here, or std::get throws.
std::string Describe(const engine::PrefValue& value) {
    if (const auto* text = std::get_if<std::string>(&value))
        return "the text \"" + engine::CutForMessage(*text) + "\"";
    if (const auto* real = std::get_if<float>(&value))
        return engine::ToText(*real);
    return std::to_string(std::get<std::int32_t>(value));
}
}  // namespace

std::string PriceKey(TruckType type, std::string_view buttonId) {
    return Key("UpgradeTruck->SaveCash", type, buttonId);
}

std::string LevelKey(TruckType type, std::string_view buttonId) {
    return Key("UpgradeTruck->Level", type, buttonId);
}

std::string MaxLevelsKey(TruckType type, std::string_view buttonId) {
    return Key("UpgradeTruck->MaxLevels", type, buttonId);
}

int ReadInt(const engine::PlayerPrefs& prefs, std::string_view key, int fallback, int lowest,
            int highest, std::string_view who) {
    const engine::PrefValue* stored = prefs.Find(key);
    if (stored == nullptr)
        return fallback;
    // The type must match exactly: a stored float 3.0 is refused as well, not converted.
    const auto* number = std::get_if<std::int32_t>(stored);
    if (number == nullptr) {
        Debug::LogWarning(engine::Format(
            "{0}: the stored '{1}' holds {2}, not a whole number; {3} is used instead", who, key,
            Describe(*stored), fallback));
        return fallback;
    }
    // Both bounds are allowed values. With 0..99, a stored 120 gives 99 and -4 gives 0. FALLBACK
    // is returned as passed, without this check.
    if (*number < lowest || *number > highest) {
        const int clamped = *number < lowest ? lowest : highest;
        Debug::LogWarning(
            engine::Format("{0}: the stored '{1}' is {2}, outside {3}..{4}; {5} is "
                           "used instead",
                           who, key, *number, lowest, highest, clamped));
        return clamped;
    }
    return *number;
}

std::optional<float> ReadPrice(const engine::PlayerPrefs& prefs, std::string_view key, float lowest,
                               float highest, std::string_view who) {
    const engine::PrefValue* stored = prefs.Find(key);
    if (stored == nullptr)
        return std::nullopt;
    // Stays empty when the store holds text, which then falls through to the warning below.
    std::optional<float> price;
    if (const auto* real = std::get_if<float>(stored))
        price = *real;
    else if (const auto* number = std::get_if<std::int32_t>(stored))
        price = static_cast<float>(*number);
    if (price && std::isfinite(*price) && *price >= lowest && *price <= highest)
        return price;
    Debug::LogWarning(engine::Format(
        "{0}: the stored price '{1}' holds {2}, which is no price between {3} and {4}; the price "
        "is worked out again from the levels bought",
        who, key, Describe(*stored), engine::ToText(lowest), engine::ToText(highest)));
    return std::nullopt;
}

// With a multiplier of 0.5, a price of 100 becomes 100 + 50 * 0.5 = 125.
float NextPrice(float price, float multiplier) {
    return price + (price * 0.5f) * multiplier;
}

// Repeats NextPrice instead of using a power, so the result carries the same rounding as buying
// the levels one by one. Zero or negative LEVELS gives BASE.
float PriceAfter(float base, float multiplier, int levels) {
    float price = base;
    for (int i = 0; i < levels; ++i)
        price = NextPrice(price, multiplier);
    return price;
}

}  // namespace game::upgrade_store
