// Reading a whole number the player's store may hold under another type. The store reads a
// key holding text or a decimal as the default it is given, which would hide a damaged or
// hand-edited entry; these readers tell such an entry apart so the caller can say so.
#pragma once

#include <optional>
#include <string_view>

namespace engine {
class PlayerPrefs;
}

namespace game {

// The integer stored under KEY, DEFAULTVALUE when the key is absent, or nothing when the key
// holds a value that is not an integer.
std::optional<int> ReadStoredInt(const engine::PlayerPrefs& prefs, std::string_view key,
                                 int defaultValue);

}  // namespace game
