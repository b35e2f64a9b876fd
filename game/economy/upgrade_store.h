// The upgrade screen's stored values: the keys of a stat's price, bought levels and maximum
// per truck type, and reads that check what they find. Stored values may come from an older
// build or a hand-edited store: a value of the wrong type or out of range is refused or
// clamped with one warning naming the key, never used as it stands and never silently
// replaced.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/data/truck_type.h"

namespace engine {
class PlayerPrefs;
}

namespace game::upgrade_store {

// Every stat without a maximum of its own has this one: 1 on a new game, 5 once the screen
// has moved on to the second truck.
inline constexpr const char* kUpgradeMaxLevelsKey = "UpgradeMaxLevels";
inline constexpr int kFirstTruckMaxLevels = 1;
inline constexpr int kLaterTruckMaxLevels = 5;
// The truck the upgrade screen shows (an index into its truck list).
inline constexpr const char* kTruckNoKey = "TruckUpgrade+Truckno";
// No stat is designed with more levels than this; more is a damaged store.
inline constexpr int kMaxLevelsCap = 99;
// Prices above this cannot be paid from a 32-bit balance and come from a damaged store.
inline constexpr float kMaxPrice = 1'000'000'000.0f;

// "Truck1".."Truck5"; a value outside the enumeration gives "Truck" and its number.
std::string TruckTypeName(TruckType type);

// "UpgradeTruck->SaveCash" + T + B, "UpgradeTruck->Level" + T + B,
// "UpgradeTruck->MaxLevels" + T + B: plain concatenations, no separator.
std::string PriceKey(TruckType type, std::string_view buttonId);
std::string LevelKey(TruckType type, std::string_view buttonId);
std::string MaxLevelsKey(TruckType type, std::string_view buttonId);

// The integer under KEY within LOWEST..HIGHEST. Absent: FALLBACK. Not a whole number (text,
// a decimal): FALLBACK, with a warning. Out of range: clamped, with a warning. WHO names the
// reader in the warnings.
int ReadInt(const engine::PlayerPrefs& prefs, std::string_view key, int fallback, int lowest,
            int highest, std::string_view who);

// The price under KEY when it is a finite number within LOWEST..HIGHEST (a whole number
// stored as an integer counts). Absent: nothing, silently. Anything else: nothing, with a
// warning saying the price is worked out again from the levels bought.
std::optional<float> ReadPrice(const engine::PlayerPrefs& prefs, std::string_view key, float lowest,
                               float highest, std::string_view who);

// The price after LEVELS purchases from BASE: each purchase adds half the price times
// MULTIPLIER, in single precision (base 100: 100, 150, 225, 337.5, 506.25).
float PriceAfter(float base, float multiplier, int levels);
float NextPrice(float price, float multiplier);

}  // namespace game::upgrade_store
