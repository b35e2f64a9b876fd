// The next-truck progress's stored values, "lastVal" and "currentUnlocked". They come from
// outside (an old or edited store), so a read refuses what cannot be a count or an index
// with one log line saying what is read instead; it never throws and never divides.
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "game/data/game_run.h"
#include "game/economy/new_item_unlocked.h"

namespace game {

namespace {

constexpr const char* kWho = "NewItemUnlocked";

// The number stored under KEY, whether written as a float or an integer; false for text.
bool StoredNumber(const engine::PlayerPrefs& prefs, const char* key, double* value) {
    const float f = prefs.GetFloat(key, std::numeric_limits<float>::quiet_NaN());
    if (!std::isnan(f)) {
        *value = f;
        return true;
    }
    // Two different defaults tell a stored integer from something else under the key.
    const int a = prefs.GetInt(key, 0);
    if (a != 0 || prefs.GetInt(key, 1) == 0) {
        *value = a;
        return true;
    }
    return false;
}

void Refuse(const char* key, const std::string& what, const char* readAs) {
    Debug::LogError(engine::Format(
        "{0}: the stored \"{1}\" {2}; it is read as {3} until the next completed mission "
        "writes it again.",
        kWho, key, what, readAs));
}

}  // namespace

float NewItemUnlocked::LastValue() {
    engine::PlayerPrefs* prefs = GameRun::Prefs(kWho);
    if (prefs == nullptr || !prefs->HasKey(kLastValueKey))
        return 0;
    double value = 0;
    if (!StoredNumber(*prefs, kLastValueKey, &value)) {
        Refuse(kLastValueKey, "is not a number", "0 missions");
        return 0;
    }
    if (!std::isfinite(value) || value < 0) {
        Refuse(kLastValueKey, engine::Format("is {0}, not a count of missions", value),
               "0 missions");
        return 0;
    }
    return static_cast<float>(value);
}

void NewItemUnlocked::SetLastValue(float value) {
    if (engine::PlayerPrefs* prefs = GameRun::Prefs(kWho))
        prefs->SetFloat(kLastValueKey, value);
}

int NewItemUnlocked::CurrentUnlocked() {
    engine::PlayerPrefs* prefs = GameRun::Prefs(kWho);
    if (prefs == nullptr || !prefs->HasKey(kCurrentUnlockedKey))
        return 0;
    double value = 0;
    if (!StoredNumber(*prefs, kCurrentUnlockedKey, &value)) {
        Refuse(kCurrentUnlockedKey, "is not a number", "0 (the first truck)");
        return 0;
    }
    if (!std::isfinite(value) || value < 0 || value != std::floor(value)) {
        Refuse(kCurrentUnlockedKey, engine::Format("is {0}, not a truck index", value),
               "0 (the first truck)");
        return 0;
    }
    // Far beyond any truck list: the caller clamps to the last truck it knows.
    return value > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                   : static_cast<int>(value);
}

void NewItemUnlocked::SetCurrentUnlocked(int value) {
    if (engine::PlayerPrefs* prefs = GameRun::Prefs(kWho))
        prefs->SetInt(kCurrentUnlockedKey, value);
}

}  // namespace game
