// Whole numbers from the store, with entries of another type told apart.
#include "game/economy/stored_int.h"

#include <variant>

#include "engine/prefs/player_prefs.h"

namespace game {

std::optional<int> ReadStoredInt(const engine::PlayerPrefs& prefs, std::string_view key,
                                 int defaultValue) {
    const engine::PrefValue* value = prefs.Find(key);
    if (value == nullptr)
        return defaultValue;
    if (const std::int32_t* whole = std::get_if<std::int32_t>(value))
        return *whole;
    return std::nullopt;
}

}  // namespace game
