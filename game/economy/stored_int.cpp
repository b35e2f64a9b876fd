// Whole numbers from the store, with entries of another type told apart.
#include "game/economy/stored_int.h"

#include "engine/prefs/player_prefs.h"

namespace game {

std::optional<int> ReadStoredInt(const engine::PlayerPrefs& prefs, std::string_view key,
                                 int defaultValue) {
    if (!prefs.HasKey(key))
        return defaultValue;
    // An entry of another type reads as whichever default is asked for: two that differ tell.
    const int value = prefs.GetInt(key, 0);
    if (value == 0 && prefs.GetInt(key, 1) == 1)
        return std::nullopt;
    return value;
}

}  // namespace game
