// Typed store helpers: 1/0 flags and moments as pattern text.
#include "kit/data/prefs.h"

#include "engine/prefs/player_prefs.h"
#include "kit/utils/date_time_text.h"

namespace Game::Scripts::Data {

namespace {
// Each access asks for the store anew and carries on without one: reads give the caller's default,
// HasKey gives false, and writes do nothing. Flags are layered on the integer calls. Moments are
// stored as text, so a key must be read with the pattern it was written with.
engine::PlayerPrefs* Store() {
    return Kite::Services::Prefs("Prefs");
}
}  // namespace

bool Prefs::GetBool(std::string_view key, bool defaultValue) {
    // The default takes the same 1-or-0 form, so one comparison serves stored and absent keys. A
    // stored 2 reads as false even when the default is true.
    return GetInt(key, defaultValue ? 1 : 0) == 1;
}

void Prefs::SetBool(std::string_view key, bool value) {
    SetInt(key, value ? 1 : 0);
}

void Prefs::SetDateTime(std::string_view key, std::string_view format, Kite::LocalDateTime value) {
    if (engine::PlayerPrefs* prefs = Store())
        prefs->SetString(key, Kite::FormatDateTime(value, format));
}

Kite::LocalDateTime Prefs::GetDateTime(std::string_view key, std::string_view format,
                                       Kite::LocalDateTime defaultValue) {
    engine::PlayerPrefs* prefs = Store();
    if (prefs == nullptr || !prefs->HasKey(key))
        return defaultValue;
    // Text that does not match the pattern gives the default, just as an absent key does, and
    // stays in the store unchanged.
    return Kite::ParseDateTimeExact(prefs->GetString(key), format).value_or(defaultValue);
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
    engine::PlayerPrefs* prefs = Store();
    return prefs != nullptr ? prefs->GetInt(key, defaultValue) : defaultValue;
}

void Prefs::SetInt(std::string_view key, int value) {
    if (engine::PlayerPrefs* prefs = Store())
        prefs->SetInt(key, value);
}

bool Prefs::HasKey(std::string_view key) {
    engine::PlayerPrefs* prefs = Store();
    // Testing the pointer first makes a missing store look the same as an absent key.
    return prefs != nullptr && prefs->HasKey(key);
}

void Prefs::DeleteKey(std::string_view key) {
    if (engine::PlayerPrefs* prefs = Store())
        prefs->DeleteKey(key);
}

}  // namespace Game::Scripts::Data
